#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

#include <functional>
#include <map>

// Watches the events that reach one object, letting each through: how many of a type
// came, when the latest of a type came (milliseconds since the spy's clock started), and
// a call for each as it comes.
class EventSpy : public QObject
{
public:
    explicit EventSpy(QObject *watched)
    {
        watched->installEventFilter(this);
        m_clock.start();
    }

    int count(QEvent::Type type) const
    {
        const auto found = m_counts.find(type);
        return found == m_counts.end() ? 0 : found->second;
    }

    // -1 while none has come.
    qint64 lastAt(QEvent::Type type) const
    {
        const auto found = m_lastAt.find(type);
        return found == m_lastAt.end() ? -1 : found->second;
    }

    void restartClock() { m_clock.restart(); }

    std::function<void(QEvent::Type)> onEvent;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        ++m_counts[event->type()];
        m_lastAt[event->type()] = m_clock.elapsed();
        if (onEvent)
            onEvent(event->type());
        return false;
    }

private:
    QElapsedTimer m_clock;
    std::map<QEvent::Type, int> m_counts;
    std::map<QEvent::Type, qint64> m_lastAt;
};
