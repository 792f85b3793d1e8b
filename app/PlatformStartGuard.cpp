#include "PlatformStartGuard.h"

#include "PlatformChoice.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

namespace {

struct HeldMessage
{
    QtMsgType type;
    const char *category;
    QString text;
};

std::mutex heldLock;
std::vector<HeldMessage> heldMessages;
QtMessageHandler previousHandler = nullptr;

// What went wrong, from the messages held before Qt gave up and from its last one, in
// Qt 6's own wording (the X11 and Wayland plugins, the plugin loader).
QString failureLine(const QStringList &texts, const QString &fatal)
{
    static const QRegularExpression x11(QStringLiteral("^could not connect to display(.*)$"));
    static const QRegularExpression wayland(QStringLiteral("^Failed to create wl_display"));
    static const QRegularExpression plugin(QStringLiteral("^Could not find the Qt platform plugin \"([^\"]*)\""));
    for (const QString &text : texts) {
        if (const QRegularExpressionMatch found = x11.match(text); found.hasMatch()) {
            const QString display = found.captured(1).trimmed();
            return display.isEmpty() ? QStringLiteral("no display: DISPLAY is not set")
                                     : QStringLiteral("cannot open display %1").arg(display);
        }
        if (wayland.match(text).hasMatch())
            return QStringLiteral("cannot open the Wayland display %1").arg(qEnvironmentVariable("WAYLAND_DISPLAY"));
        if (const QRegularExpressionMatch found = plugin.match(text); found.hasMatch()) {
            // Only a name the user gave is the user's to mend; one the program chose lacks Qt's plugin.
            if (PlatformChoice::userChosePlatform())
                return QStringLiteral("no window system called \"%1\" (QT_QPA_PLATFORM)").arg(found.captured(1));
            return QStringLiteral("Qt's plugin for the window system \"%1\" is not installed").arg(found.captured(1));
        }
    }
    return fatal.section(QLatin1Char('\n'), 0, 0).section(QLatin1String(". "), 0, 0);
}

// "QThread::start: Thread creation error (Resource temporarily unavailable)": a thread of
// the window system's (the X11 plugin reads events on one) did not start, and the
// application, though made, would never see an event.
std::optional<QString> threadFailure(const std::vector<HeldMessage> &messages)
{
    static const QRegularExpression failed(QStringLiteral("^QThread::start: Thread creation error \\((.*)\\)"));
    for (const HeldMessage &message : messages) {
        if (const QRegularExpressionMatch found = failed.match(message.text); found.hasMatch())
            return QStringLiteral("the window system's thread cannot start: %1 (too many processes and threads of "
                                  "the user's, ulimit -u)").arg(found.captured(1));
    }
    return std::nullopt;
}

void hold(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    std::lock_guard lock(heldLock);
    if (type != QtFatalMsg) {
        heldMessages.push_back({type, context.category, message});
        return;
    }
    QStringList texts;
    for (const HeldMessage &held : heldMessages)
        texts.append(held.text);
    std::fprintf(stderr, "zhutkomer: %s\n", qUtf8Printable(failureLine(texts, message)));
    // Nothing of the half-made application may run on the way out.
    std::_Exit(1);
}

} // namespace

PlatformStartGuard::PlatformStartGuard()
{
    previousHandler = qInstallMessageHandler(hold);
}

PlatformStartGuard::~PlatformStartGuard()
{
    started();
}

void PlatformStartGuard::started()
{
    if (!m_holding)
        return;
    m_holding = false;
    qInstallMessageHandler(previousHandler);
    std::vector<HeldMessage> messages;
    {
        std::lock_guard lock(heldLock);
        messages.swap(heldMessages);
    }
    if (const std::optional<QString> failure = threadFailure(messages)) {
        std::fprintf(stderr, "zhutkomer: %s\n", qUtf8Printable(*failure));
        std::_Exit(1);
    }
    for (const HeldMessage &message : messages)
        qt_message_output(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category), message.text);
}

