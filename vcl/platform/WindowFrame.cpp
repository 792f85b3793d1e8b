#include "WindowFrame.h"

#include <QGuiApplication>
#include <QtMath>
#include <QWindow>

namespace {

QMargins qtFrameInScreenPixels(const QWindow *window)
{
    const QMargins margins = window->frameMargins();
    const qreal ratio = window->devicePixelRatio();
    return QMargins(qRound(margins.left() * ratio), qRound(margins.top() * ratio), qRound(margins.right() * ratio),
                    qRound(margins.bottom() * ratio));
}

} // namespace

#ifdef VCL_HAS_XCB
#include "X11Atom.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

xcb_atom_t frameExtentsAtom(xcb_connection_t *connection)
{
    // Asked for once: a window is fitted at its show and again once framed, and each asking
    // is a round trip to the server. Qt keeps its one connection for the program's life.
    static const xcb_atom_t atom = answeredAtom(connection, askAtom(connection, "_NET_FRAME_EXTENTS"));
    return atom;
}

std::optional<QMargins> publishedFrameExtents(const QWindow *window)
{
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const xcb_atom_t atom = frameExtentsAtom(connection);
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, false, xcb_window_t(window->winId()), atom, XCB_ATOM_CARDINAL, 0, 4),
            nullptr),
        &std::free);
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 16)
        return std::nullopt;
    const auto *extents = static_cast<const uint32_t *>(xcb_get_property_value(property.get()));
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

} // namespace

QMargins windowFrameExtents(const QWindow *window)
{
    if (const std::optional<QMargins> published = publishedFrameExtents(window))
        return *published;
    return qtFrameInScreenPixels(window);
}

QMargins windowFrameMargins(const QWindow *window)
{
    const std::optional<QMargins> published = publishedFrameExtents(window);
    if (!published)
        return window->frameMargins();
    // Screen pixels; the window's geometry is in Qt's, which QT_SCALE_FACTOR makes larger.
    // A part of one of Qt's pixels counts whole, so that the window with its frame fits
    // where this says it does.
    const qreal ratio = window->devicePixelRatio();
    const auto logical = [ratio](int pixels) { return qCeil(pixels / ratio - 1e-9); };
    return QMargins(logical(published->left()), logical(published->top()), logical(published->right()),
                    logical(published->bottom()));
}
void moveClientToScreenPixel(const QWindow *window, const QPoint &screenPixel)
{
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const uint32_t place[] = {uint32_t(screenPixel.x()), uint32_t(screenPixel.y())};
    xcb_configure_window(connection, xcb_window_t(window->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    xcb_flush(connection);
}
#else
void moveClientToScreenPixel(const QWindow *, const QPoint &)
{
}

QMargins windowFrameMargins(const QWindow *window)
{
    return window->frameMargins();
}

QMargins windowFrameExtents(const QWindow *window)
{
    return qtFrameInScreenPixels(window);
}
#endif
