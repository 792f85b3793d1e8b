#pragma once

#include <QMargins>

class QWindow;

// The widths of the frame that the window manager draws around a shown top-level window.
// On X11 they are the extents the window manager publishes (_NET_FRAME_EXTENTS): Qt's own
// figure is measured once and can be caught while the frame is still being built, 1 x 1.
QMargins windowFrameMargins(const QWindow *window);
