#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

// The flicker's two timers share a period and set the window's colour in turn. Qt hands out
// all due timer events in one pass and paints after them, so only the last one's colour would
// ever be seen; the platform the layout comes from paints before it delivers the next timer
// event. So the flicker's handlers take turns: after one has run, its repaint is flushed at
// once, and the other waits until one display frame (60 Hz, with a margin) has passed. The
// waiting event is delivered late, but each timer keeps its own period, so nothing drifts: two
// 100 ms timers started together show the first one's colour for about 20 ms and the second
// one's for the rest of each period.
class FlickerTurns
{
public:
    FlickerTurns() = default;
    FlickerTurns(const FlickerTurns &) = delete;
    FlickerTurns &operator=(const FlickerTurns &) = delete;

    // One timer's place in the turns. A period that ends while the last one still waits is
    // merged into it; a waiting step is dropped once running() says that its timer has
    // stopped or is gone.
    class Turn
    {
    public:
        Turn(FlickerTurns &turns, std::function<bool()> running);
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;

        // The step of the timer's event: run now if the turn is free, else once it is.
        void take(std::function<void()> step);

    private:
        void waitedEnough();

        FlickerTurns &m_turns;
        std::function<bool()> m_running;
        std::function<void()> m_step;
        QTimer m_wait;
    };

private:
    using Clock = std::chrono::steady_clock;

    bool turnIsFree() const;
    int msecsUntilTurn() const;
    void deliver(std::function<void()> step);

    Clock::time_point m_nextTurnAt{};
};
