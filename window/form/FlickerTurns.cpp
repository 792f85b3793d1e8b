#include "FlickerTurns.h"

#include "EventDispatch.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

constexpr std::chrono::milliseconds frameHold{20};

} // namespace

TNotifyEvent FlickerTurns::inTurn(TNotifyEvent handler, std::function<bool()> running)
{
    QTimer *wait = m_waits.emplace_back(std::make_unique<QTimer>()).get();
    wait->setSingleShot(true);
    wait->setTimerType(Qt::PreciseTimer);
    auto sender = std::make_shared<TObject *>(nullptr);
    QObject::connect(wait, &QTimer::timeout, [this, wait, handler, running, sender] {
        if (!running())
            return;
        if (!turnIsFree())
            wait->start(msecsUntilTurn());
        else
            deliver(handler, *sender);
    });
    return [this, wait, handler, sender](TObject *timer) {
        *sender = timer;
        if (!turnIsFree()) {
            if (!wait->isActive())
                wait->start(msecsUntilTurn());
            return;
        }
        wait->stop();
        deliver(handler, timer);
    };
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

void FlickerTurns::deliver(const TNotifyEvent &handler, TObject *sender)
{
    // Events that come while the handler runs (in a message box, say) wait their turn.
    m_nextTurnAt = Clock::now() + frameHold;
    dispatchEvent([&] { handler(sender); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    m_nextTurnAt = Clock::now() + frameHold;
}
