#include "TTimer.h"

#include "EventDispatch.h"
#include "Exception.h"
#include "PropertyValue.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>

// Qt hands out all due timer events in one pass and paints after them, so of two
// timers with the same period only the last one's effect would ever be seen. The
// platform we imitate paints before it delivers the next timer event. So the timers of
// a thread take turns: after one event is delivered its repaint is flushed at once, and
// any other timer event waits until one display frame (60 Hz, with a margin) has passed.
// The waiting event is delivered late, but each system timer keeps its own period, so
// nothing drifts. Two 100 ms timers started together thus show the first one's effect
// for about 20 ms and the second one's for the rest of each period.

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds frameHold{20};

thread_local Clock::time_point nextTurnAt{};

bool turnIsFree()
{
    return Clock::now() >= nextTurnAt;
}

void holdTurn()
{
    nextTurnAt = Clock::now() + frameHold;
}

int msecsUntilTurn()
{
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextTurnAt - Clock::now());
    return std::max(1, static_cast<int>(wait.count()));
}

} // namespace

class TTimer::Receiver : public QObject
{
public:
    explicit Receiver(TTimer &timer)
        : m_timer(timer)
    {
    }

protected:
    void timerEvent(QTimerEvent *event) override { m_timer.timerFired(event->timerId()); }

private:
    TTimer &m_timer;
};

TTimer::TTimer()
    : m_receiver(std::make_unique<Receiver>(*this))
{
}

TTimer::~TTimer()
{
    stopTimer();
}

QThread *TTimer::thread() const
{
    return m_receiver->thread();
}

void TTimer::moveToThread(QThread *thread)
{
    m_receiver->moveToThread(thread);
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    updateTimer();
}

void TTimer::setInterval(int interval)
{
    if (interval == m_interval)
        return;
    m_interval = interval;
    updateTimer();
}

void TTimer::setOnTimer(const TNotifyEvent &handler)
{
    m_onTimer = handler;
    updateTimer();
}

void TTimer::updateTimer()
{
    stopTimer();
    if (!m_enabled || m_interval <= 0 || !m_onTimer)
        return;
    m_timerId = m_receiver->startTimer(m_interval, Qt::PreciseTimer);
    if (m_timerId == 0)
        throw EOutOfResources(QStringLiteral("Not enough timers available"));
}

void TTimer::stopTimer()
{
    if (m_timerId != 0)
        m_receiver->killTimer(m_timerId);
    if (m_retryId != 0)
        m_receiver->killTimer(m_retryId);
    m_timerId = 0;
    m_retryId = 0;
    m_pending = false;
}

void TTimer::timerFired(int timerId)
{
    if (timerId == m_timerId)
        periodElapsed();
    else if (timerId == m_retryId)
        retryElapsed();
}

void TTimer::periodElapsed()
{
    // A period that ends while the last one still waits is merged into it.
    if (!turnIsFree()) {
        m_pending = true;
        waitForTurn();
        return;
    }
    if (m_retryId != 0)
        m_receiver->killTimer(m_retryId);
    m_retryId = 0;
    m_pending = false;
    deliver();
}

void TTimer::retryElapsed()
{
    m_receiver->killTimer(m_retryId);
    m_retryId = 0;
    if (!turnIsFree()) {
        waitForTurn();
        return;
    }
    m_pending = false;
    deliver();
}

void TTimer::waitForTurn()
{
    // Without a retry timer the event goes out with the next period instead.
    if (m_retryId == 0)
        m_retryId = m_receiver->startTimer(msecsUntilTurn(), Qt::PreciseTimer);
}

void TTimer::deliver()
{
    // Events that come while the handler runs (in a message box, say) wait their turn.
    holdTurn();
    const TNotifyEvent handler = m_onTimer;
    TTimer *sender = this;
    dispatchEvent([&] { handler(sender); });
    // The handler may have destroyed this timer: from here on nothing of it is used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    holdTurn();
}

bool TTimer::readProperty(const DfmProperty &property)
{
    if (property.name == QLatin1String("Enabled"))
        setEnabled(PropertyValue::toBoolean(property));
    else if (property.name == QLatin1String("Interval"))
        setInterval(PropertyValue::toInteger(property));
    else
        return TComponent::readProperty(property);
    return true;
}

bool TTimer::assignEvent(const QString &eventName, const TMethod &method)
{
    if (eventName != QLatin1String("OnTimer"))
        return TComponent::assignEvent(eventName, method);
    const auto *handler = std::get_if<TNotifyEvent>(&method);
    if (!handler)
        return false;
    setOnTimer(*handler);
    return true;
}
