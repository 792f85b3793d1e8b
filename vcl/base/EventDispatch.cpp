#include "EventDispatch.h"

#include <QtGlobal>

namespace {

TExceptionHandler &exceptionHandler()
{
    static TExceptionHandler handler;
    return handler;
}

void handle(const Exception &error)
{
    if (const TExceptionHandler &handler = exceptionHandler())
        handler(error);
    else
        qWarning("%s", error.what());
}

} // namespace

void setExceptionHandler(TExceptionHandler handler)
{
    exceptionHandler() = std::move(handler);
}

void dispatchEvent(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Exception &error) {
        handle(error);
    } catch (const std::exception &error) {
        handle(Exception(QString::fromLocal8Bit(error.what())));
    }
}
