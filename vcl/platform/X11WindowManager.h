#pragma once

#include <QByteArray>

struct xcb_connection_t;

// The name the X window manager gives itself (the _NET_WM_NAME of its _NET_SUPPORTING_WM_CHECK
// window), on a connection of one's own or on Qt's where Qt runs on X11; empty where no window
// manager says.
QByteArray windowManagerName(xcb_connection_t *connection);
QByteArray windowManagerName();

// The window manager of GNOME Shell, whose overview and window switcher stand for a taskbar:
// they list a program's normal windows, and an owned tool window not at all.
bool isGnomeShellWindowManager(const QByteArray &name);

// wlroots' X window manager (sway's): it lists windows nowhere, frames every mapped window as a
// box of its own, centres windows and leaves them opaque.
bool isWlrootsWindowManager(const QByteArray &name);
