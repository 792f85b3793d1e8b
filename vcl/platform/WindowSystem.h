#pragma once

// What the platform Qt runs on does with a top-level window. Asked of one that cannot, Qt
// prints a line for each request ("This plugin does not support raise()").

// Whether windows are the window system's (X11, Wayland, Windows, macOS), which shapes them
// and raises them. Qt's other platforms (offscreen, minimal, vnc, linuxfb, eglfs, ...) do
// neither.
bool windowSystemManagesWindows();

// Whether the platform takes a window's least and greatest sizes: all but Qt's minimal
// ones, where nothing but the program sizes a window anyway.
bool platformTakesSizeHints();
