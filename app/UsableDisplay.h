#pragma once

#include <QString>

// Qt connects to displays it cannot draw on: on a server of 256 colours or fewer (an 8-bit
// X server) its text painting crashes. Asked once the application is connected and before
// anything is drawn.
namespace UsableDisplay {

// Why the window cannot be shown on the application's display; empty where it can.
QString problem();

} // namespace UsableDisplay
