#include "X11WindowManager.h"

#include <QGuiApplication>

#ifdef VCL_HAS_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

QByteArray windowProperty(xcb_connection_t *connection, xcb_window_t window, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, true, std::strlen(name), name), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return {};
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, false, window, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr),
        &std::free);
    if (!property)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(property.get())),
                      xcb_get_property_value_length(property.get()));
}

} // namespace

QByteArray windowManagerName(xcb_connection_t *connection)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const QByteArray check = windowProperty(connection, root, "_NET_SUPPORTING_WM_CHECK");
    if (check.size() != sizeof(xcb_window_t))
        return {};
    xcb_window_t supporting;
    std::memcpy(&supporting, check.constData(), sizeof supporting);
    return windowProperty(connection, supporting, "_NET_WM_NAME");
}

QByteArray windowManagerName()
{
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && x11->connection() ? windowManagerName(x11->connection()) : QByteArray();
}
#else
QByteArray windowManagerName()
{
    return {};
}
#endif

bool windowManagerIsGnomeShell()
{
    return windowManagerName() == "GNOME Shell";
}

bool isWlrootsWindowManager(const QByteArray &name)
{
    return name == "wlroots wm";
}

bool windowManagerIsWlroots()
{
    return isWlrootsWindowManager(windowManagerName());
}
