#include "X11Atom.h"

#include <cstdlib>
#include <memory>

xcb_intern_atom_cookie_t askAtom(xcb_connection_t *connection, QByteArrayView name)
{
    return xcb_intern_atom(connection, false, quint16(name.size()), name.data());
}

xcb_atom_t answeredAtom(xcb_connection_t *connection, xcb_intern_atom_cookie_t asked)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, asked, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}
