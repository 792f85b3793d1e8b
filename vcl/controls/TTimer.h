#pragma once

#include "TComponent.h"
#include "VclEvents.h"

#include <memory>

// A periodic timer: while Enabled, with a positive Interval and OnTimer assigned, it
// calls OnTimer on the event loop of the thread that created it every Interval
// milliseconds, the first time one interval after the start. Destroying it stops it for
// good. In a thread without an event loop the system supplies no timer.
class TTimer : public TComponent
{
public:
    TTimer();
    ~TTimer() override;

    // Starting throws EOutOfResources when the system supplies no timer; the property
    // keeps the value it was given and the timer stays idle.
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int Interval() const { return m_interval; }
    void setInterval(int interval);
    const TNotifyEvent &OnTimer() const { return m_onTimer; }
    void setOnTimer(const TNotifyEvent &handler);

    // Whether a system timer is running for it.
    bool isRunning() const { return m_timerId != 0; }

    bool readProperty(const DfmProperty &property) override;
    bool assignEvent(const QString &eventName, const TMethod &method) override;

private:
    class Receiver;

    void updateTimer();
    void stopTimer();
    void deliver();

    std::unique_ptr<Receiver> m_receiver;
    bool m_enabled = true;
    int m_interval = 1000;
    TNotifyEvent m_onTimer;
    int m_timerId = 0;
};
