#include "X11OwnerWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#ifdef VCL_HAS_XCB
#include "X11Atom.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

xcb_connection_t *x11Connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

X11OwnerWindow::X11OwnerWindow(QWidget &window, std::function<void()> handOverFocus, std::function<void()> managed)
    : QObject(&window)
    , m_window(window)
    , m_handOverFocus(std::move(handOverFocus))
    , m_managed(std::move(managed))
{
    if (!x11Connection())
        return;
    // Its input hint false: the window manager offers the focus and gives it only where taken.
    window.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_installed = true;
}

X11OwnerWindow::~X11OwnerWindow()
{
    if (m_installed)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11OwnerWindow::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !m_window.testAttribute(Qt::WA_WState_Created))
        return false;
    xcb_connection_t *connection = x11Connection();
    const auto window = xcb_window_t(m_window.winId());
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        const auto *client = static_cast<const xcb_client_message_event_t *>(message);
        static const xcb_atom_t takeFocus = answeredAtom(connection, askAtom(connection, "WM_TAKE_FOCUS"));
        // After Qt has taken the message's time, which the hand-over's request then carries.
        if (client->window == window && client->format == 32 && client->data.data32[0] == takeFocus)
            QMetaObject::invokeMethod(this, [this] { m_handOverFocus(); }, Qt::QueuedConnection);
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
        static const xcb_atom_t wmState = answeredAtom(connection, askAtom(connection, "WM_STATE"));
        if (!m_wasManaged && property->window == window && property->atom == wmState
            && property->state == XCB_PROPERTY_NEW_VALUE) {
            m_wasManaged = true;
            QMetaObject::invokeMethod(this, [this] { m_managed(); }, Qt::QueuedConnection);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void keepOffTaskbar(QWidget &owned)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const xcb_intern_atom_cookie_t stateAsked = askAtom(connection, "_NET_WM_STATE");
    const xcb_intern_atom_cookie_t skipAsked = askAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t state = answeredAtom(connection, stateAsked);
    const xcb_atom_t skip = answeredAtom(connection, skipAsked);
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
        return;
    // Qt keeps the states it does not set itself as it maps the window.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, xcb_window_t(owned.winId()), state, XCB_ATOM_ATOM, 32, 1,
                        &skip);
    xcb_flush(connection);
}

void announceSizeHintsAgain(QWidget &window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window.testAttribute(Qt::WA_WState_Created))
        return;
    const auto id = xcb_window_t(window.winId());
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> hints(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, false, id, XCB_ATOM_WM_NORMAL_HINTS,
                                                XCB_ATOM_WM_SIZE_HINTS, 0, 32),
                               nullptr),
        &std::free);
    if (!hints || hints->format != 32)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                        xcb_get_property_value_length(hints.get()) / 4, xcb_get_property_value(hints.get()));
    xcb_flush(connection);
}
#else
X11OwnerWindow::X11OwnerWindow(QWidget &window, std::function<void()> handOverFocus, std::function<void()> managed)
    : QObject(&window)
    , m_window(window)
    , m_handOverFocus(std::move(handOverFocus))
    , m_managed(std::move(managed))
{
}

X11OwnerWindow::~X11OwnerWindow() = default;

bool X11OwnerWindow::nativeEventFilter(const QByteArray &, void *, qintptr *)
{
    return false;
}

void keepOffTaskbar(QWidget &)
{
}

void announceSizeHintsAgain(QWidget &)
{
}
#endif
