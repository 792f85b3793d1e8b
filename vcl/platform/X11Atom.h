#pragma once

#include <QByteArrayView>

#include <xcb/xcb.h>

// X atoms by name. Several asked for before the first answer is read take one round trip to
// the X server between them.
xcb_intern_atom_cookie_t askAtom(xcb_connection_t *connection, QByteArrayView name);
// The atom that was asked for, or XCB_ATOM_NONE where the server gave no answer.
xcb_atom_t answeredAtom(xcb_connection_t *connection, xcb_intern_atom_cookie_t asked);
