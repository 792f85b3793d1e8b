/*
 * Runs a periodic callback on Qt's timer events. The setters store their value and pass through
 * updateTimer, which stops any running timer and starts a new one if the settings allow it.
 * Receiver is the QObject that gets the events and hands them to deliver.
 */
#include "TTimer.h"

#include "EventDispatch.h"
#include "Exception.h"
#include "PropertyValue.h"

#include <QObject>
#include <QTimerEvent>

class TTimer::Receiver : public QObject
{
public:
    explicit Receiver(TTimer &timer)
        : m_timer(timer)
    {
    }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        // An event for a timer that has since been stopped or replaced carries another id and is
        // dropped.
        if (event->timerId() == m_timer.m_timerId)
            m_timer.deliver();
    }

private:
    TTimer &m_timer;
};

TTimer::TTimer()
    : m_receiver(std::make_unique<Receiver>(*this))
{
}

TTimer::~TTimer()
{
    // Stopped here while the receiver still exists.
    stopTimer();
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
    // Each restart begins a full interval: changing 1000 to 500 after 900 ms gives the next call
    // at 1400 ms.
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
    m_timerId = 0;
}

void TTimer::deliver()
{
    // The handler may destroy this timer: nothing of it is used once the handler runs.
    const TNotifyEvent handler = m_onTimer;
    TTimer *sender = this;
    dispatchEvent([&] { handler(sender); });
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
    // A method of another type is refused and the current handler stays.
    const auto *handler = std::get_if<TNotifyEvent>(&method);
    if (!handler)
        return false;
    setOnTimer(*handler);
    return true;
}
