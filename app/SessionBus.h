#pragma once

// The accessibility bridge asks for the session bus as the window shows and at the first text
// change. Where no session bus is given, libdbus "autolaunches" one on X11 when Debian's
// dbus-x11 is installed: it starts dbus-launch and a dbus-daemon, which outlive the program,
// and writes ~/.dbus/session-bus/. The program starts no program and writes no file. A bus
// that takes the connection and never answers (a stopped dbus-daemon) holds the bridge, and
// with it the window, for a minute.
namespace SessionBus {

// Tells libdbus that there is no bus where there is none (no DBUS_SESSION_BUS_ADDRESS and no
// user's bus socket in XDG_RUNTIME_DIR, the two places libdbus looks before autolaunching),
// where the first address of the list that libdbus would connect to does not answer within
// half a second (a Unix socket, TCP, TCP with a nonce), and where libdbus would start a
// program to reach it ("autolaunch:", "unixexec:"). Addresses that libdbus passes over at
// once (nothing listening, an address to listen on, another system's) are passed over here
// too. Call before any thread starts: it sets a variable of the program's own environment.
void settle();

} // namespace SessionBus
