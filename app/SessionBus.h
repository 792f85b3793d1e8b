#pragma once

// The accessibility bridge asks for the session bus at the first text change. Where no
// session bus is given, libdbus "autolaunches" one on X11 when Debian's dbus-x11 is
// installed: it starts dbus-launch and a dbus-daemon, which outlive the program, and
// writes ~/.dbus/session-bus/. The program starts no program and writes no file.
namespace SessionBus {

// Without DBUS_SESSION_BUS_ADDRESS and without the user's bus socket in XDG_RUNTIME_DIR,
// the two places libdbus looks before autolaunching, tells libdbus that there is no bus.
// Call before any thread starts: it sets a variable of the program's own environment.
void preventAutolaunch();

} // namespace SessionBus
