#pragma once

#include "Exception.h"

#include <functional>

// The one place through which calls from Qt's event loop into handler code run. A
// platform error that escapes the call goes to the installed error handler, and control
// returns to the event loop.
void dispatchEvent(const std::function<void()> &call);

// The application installs its error handling here; without one, errors go to the log.
using TExceptionHandler = std::function<void(const Exception &E)>;
void setExceptionHandler(TExceptionHandler handler);
