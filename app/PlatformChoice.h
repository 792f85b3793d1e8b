#pragma once

// Qt takes Wayland wherever WAYLAND_DISPLAY is set, also when an X server (Xwayland)
// answers on DISPLAY; the window's look, see-through at its stored place, exists on X11
// only. Unless the user has chosen a platform (QT_QPA_PLATFORM), this picks X11 wherever
// an X server answers. Called before the QApplication is made.
void preferX11WhereAnXServerAnswers();
