#include "FlickerTurns.h"

#include "EventDispatch.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace {

constexpr std::chrono::milliseconds frameHold{20};

} // namespace

FlickerTurns::Turn::Turn(FlickerTurns &turns, std::function<bool()> running)
    : m_turns(turns)
    , m_running(std::move(running))
{
    m_wait.setSingleShot(true);
    m_wait.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_wait, &QTimer::timeout, [this] { waitedEnough(); });
}

void FlickerTurns::Turn::take(std::function<void()> step)
{
    m_step = std::move(step);
    if (!m_turns.turnIsFree()) {
        if (!m_wait.isActive())
            m_wait.start(m_turns.msecsUntilTurn());
        return;
    }
    m_wait.stop();
    m_turns.deliver(m_step);
}

void FlickerTurns::Turn::waitedEnough()
{
    if (!m_running())
        return;
    if (!m_turns.turnIsFree())
        m_wait.start(m_turns.msecsUntilTurn());
    else
        m_turns.deliver(m_step);
}

bool FlickerTurns::turnIsFree() const
{
    return Clock::now() >= m_nextTurnAt;
}

int FlickerTurns::msecsUntilTurn() const
{
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_nextTurnAt - Clock::now());
    return std::max(1, static_cast<int>(wait.count()));
}

void FlickerTurns::deliver(std::function<void()> step)
{
    // Events that come while the step runs (in a message box, say) wait their turn.
    m_nextTurnAt = Clock::now() + frameHold;
    dispatchEvent([&] { step(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    m_nextTurnAt = Clock::now() + frameHold;
}
