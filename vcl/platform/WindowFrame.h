#pragma once

#include <QMargins>
#include <QPoint>

class QWindow;

// The widths of the frame that the window manager draws around a shown top-level window.
// On X11 they are the extents the window manager publishes (_NET_FRAME_EXTENTS): Qt's own
// figure is measured once and can be caught while the frame is still being built, 1 x 1.
QMargins windowFrameMargins(const QWindow *window);
// The same widths in screen pixels, which a window's scale (QT_SCALE_FACTOR, Xft.dpi) leaves as
// they are.
QMargins windowFrameExtents(const QWindow *window);
// Moves a shown top-level window's client area to a screen pixel that none of Qt's own pixels
// lands on at the window's scale (an odd one at twice the resolution). Nothing where Qt does not
// run on X11: there Qt's own place stands.
void moveClientToScreenPixel(const QWindow *window, const QPoint &screenPixel);
