#pragma once

#include <QByteArray>

// Which window system the program runs on, decided before the QApplication is made.
//
// Qt takes Wayland wherever WAYLAND_DISPLAY is set, also when an X server (Xwayland) answers
// on DISPLAY. The window's look, see-through at its stored place, comes with X11 under GNOME,
// KDE, Xfce and weston; under wlroots' X window manager (sway) X11 gives neither the place nor
// the see-through, and Wayland gives the see-through. Unless the user has chosen a platform
// (QT_QPA_PLATFORM), this picks X11 wherever an X server answers and that window manager
// does not manage it, else Wayland where there is a Wayland display. An X server is given one
// second to answer: one that accepts the connection and never answers must not hang the start.
namespace PlatformChoice {

enum class Outcome {
    Chosen,
    // DISPLAY names a server that does not answer, and there is no Wayland display.
    DisplaySilent,
};

// Reads the environment and changes nothing in it, so that other threads may read it meanwhile.
Outcome choose();

// The platform choose() picked, for Qt's -platform argument; empty where Qt is to follow
// QT_QPA_PLATFORM or its own default.
QByteArray platform();

// Whether QT_QPA_PLATFORM came from the user rather than from choose().
bool userChosePlatform();

} // namespace PlatformChoice
