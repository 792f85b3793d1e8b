#pragma once

#include <QString>

// Qt's accessibility bridge starts a thread for the session bus as the window first shows,
// and waits for it for ever where it cannot start: a window that never answers. Where the
// user's processes and threads are at their limit, the program says so instead.
namespace ThreadRoom {

// Why no further thread can start, or nothing where one can.
QString problem();

} // namespace ThreadRoom
