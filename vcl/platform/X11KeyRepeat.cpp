#include "X11KeyRepeat.h"

#include <QGuiApplication>

#ifdef VCL_HAS_XCB
#include <xcb/xcb.h>
// The header names a member "explicit", which C++ keeps for itself; clang warns of the
// keyword's macro, meant here for this one header.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit
#ifdef __clang__
#pragma clang diagnostic pop
#endif

void repeatHeldKeysAsPressesOnly()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // Qt's keyboard uses the extension already; the answer is not waited for.
    const quint32 flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_discard_reply(connection,
                      xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0).sequence);
    xcb_flush(connection);
}
#else
void repeatHeldKeysAsPressesOnly()
{
}
#endif
