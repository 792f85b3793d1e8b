#include "X11WindowManager.h"

#include <QGuiApplication>

#ifdef VCL_HAS_XCB
#include "X11Atom.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

QByteArray windowProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    if (property == XCB_ATOM_NONE)
        return {};
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> value(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, false, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr),
        &std::free);
    if (!value)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(value.get())),
                      xcb_get_property_value_length(value.get()));
}

} // namespace

QByteArray windowManagerName(xcb_connection_t *connection)
{
    // Both atoms are asked for at once: one round trip to the server, not two.
    const xcb_intern_atom_cookie_t checkAsked = askAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_intern_atom_cookie_t nameAsked = askAtom(connection, "_NET_WM_NAME");
    const xcb_atom_t checkAtom = answeredAtom(connection, checkAsked);
    const xcb_atom_t nameAtom = answeredAtom(connection, nameAsked);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const QByteArray check = windowProperty(connection, root, checkAtom);
    if (check.size() != sizeof(xcb_window_t))
        return {};
    xcb_window_t supporting;
    std::memcpy(&supporting, check.constData(), sizeof supporting);
    return windowProperty(connection, supporting, nameAtom);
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

bool isGnomeShellWindowManager(const QByteArray &name)
{
    return name == "GNOME Shell";
}

bool isWlrootsWindowManager(const QByteArray &name)
{
    return name == "wlroots wm";
}
