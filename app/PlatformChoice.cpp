#include "PlatformChoice.h"

#include <QByteArray>
#include <QtGlobal>

namespace {

bool userChose = false;
QByteArray chosen;

} // namespace

bool PlatformChoice::userChosePlatform()
{
    return userChose;
}

QByteArray PlatformChoice::platform()
{
    return chosen;
}

#ifdef ZHUTKOMER_HAS_XCB
#include "X11WindowManager.h"

#include <xcb/xcb.h>

#include <chrono>
#include <future>
#include <optional>
#include <system_error>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto answerBound = 1000ms;
// A lazily started Xwayland answers before its window manager has taken the screen.
constexpr auto windowManagerBound = 500ms;

enum class XAnswer { Refused, X11Fits, X11Placeless };

XAnswer askXServer(const QByteArray &display, bool askWindowManager)
{
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    XAnswer answer = XAnswer::Refused;
    if (xcb_connection_has_error(connection) == 0) {
        answer = XAnswer::X11Fits;
        QByteArray name;
        const auto deadline = std::chrono::steady_clock::now() + windowManagerBound;
        while (askWindowManager && (name = windowManagerName(connection)).isEmpty()
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        // Under wlroots' window manager X11 brings neither the stored place nor see-through.
        if (isWlrootsWindowManager(name))
            answer = XAnswer::X11Placeless;
    }
    xcb_disconnect(connection);
    return answer;
}

// The answer within the bound, or none. A server that never answers keeps its thread
// waiting; the thread holds nothing of the program's and ends with the process. Where no
// thread can be started, the server is asked here, as Qt would ask it, without a bound.
std::optional<XAnswer> askXServerWithin(const QByteArray &display, bool askWindowManager)
{
    std::promise<XAnswer> promise;
    std::future<XAnswer> answer = promise.get_future();
    try {
        std::thread([promise = std::move(promise), display, askWindowManager]() mutable {
            promise.set_value(askXServer(display, askWindowManager));
        }).detach();
    } catch (const std::system_error &) {
        return askXServer(display, askWindowManager);
    }
    if (answer.wait_for(answerBound) != std::future_status::ready)
        return std::nullopt;
    return answer.get();
}

} // namespace

PlatformChoice::Outcome PlatformChoice::choose()
{
    userChose = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    if (userChose || display.isEmpty())
        return Outcome::Chosen;
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const std::optional<XAnswer> answer = askXServerWithin(display, wayland);
    if (answer == XAnswer::X11Fits || (answer == XAnswer::X11Placeless && !wayland))
        chosen = QByteArrayLiteral("xcb");
    else if (wayland)
        chosen = QByteArrayLiteral("wayland");
    else if (!answer)
        return Outcome::DisplaySilent;
    return Outcome::Chosen;
}
#else
// Windows and macOS have one platform each.
PlatformChoice::Outcome PlatformChoice::choose()
{
    userChose = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    return Outcome::Chosen;
}
#endif
