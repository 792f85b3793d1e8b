#pragma once

#include "TComponent.h"
#include "VclEvents.h"

#include <memory>

class QThread;

// A periodic timer: while Enabled, with a positive Interval and OnTimer assigned, it
// calls OnTimer on its thread's event loop every Interval milliseconds, the first time
// one interval after the start. Destroying it stops it for good.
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

    // The thread whose event loop runs the system timer and calls OnTimer: the one that
    // created the timer, unless moved. Moving works as QObject::moveToThread, from the
    // current thread; a running timer goes along. In a thread without an event loop the
    // system supplies no timer.
    QThread *thread() const;
    void moveToThread(QThread *thread);

    bool readProperty(const DfmProperty &property) override;
    bool assignEvent(const QString &eventName, const TMethod &method) override;

private:
    class Receiver;

    void updateTimer();
    void stopTimer();
    void timerFired(int timerId);
    void periodElapsed();
    void retryElapsed();
    void waitForTurn();
    void deliver();

    std::unique_ptr<Receiver> m_receiver;
    bool m_enabled = true;
    int m_interval = 1000;
    TNotifyEvent m_onTimer;
    int m_timerId = 0;
    int m_retryId = 0;
    bool m_pending = false;
};
