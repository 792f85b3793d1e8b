/*
 * Exercises TTimer by changing its settings and watching isRunning(), the layout bindings and the
 * arrival of its events. The state tests read the result straight after each call and never run
 * the event loop. The event tests start a timer and let QTest::qWaitFor process events until a
 * counter or a list of times holds enough. A handler that throws and a system that refuses a timer
 * are covered last.
 */
#include "TTimer.h"

#include "Exception.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

TEST(TTimerState, RunsOnlyWhileEnabledWithAnIntervalAndAHandler)
{
    // A new timer is enabled with an interval of 1000, so the handler is the one thing it lacks.
    // Several tests below rely on this: assigning a handler is enough to start a timer.
    TTimer timer;
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    EXPECT_FALSE(timer.isRunning()) << "no handler yet";

    struct Step
    {
        const char *what;
        std::function<void(TTimer &)> change;
        bool running;
    };
    // One timer goes through all the steps, so each expectation builds on the state left before
    // it. Interval 0 stops the timer while Enabled stays true, which is why setting 100 starts it
    // again without a call to setEnabled().
    const std::vector<Step> steps{
        {"handler assigned", [](TTimer &t) { t.setOnTimer([](TObject *) {}); }, true},
        {"disabled", [](TTimer &t) { t.setEnabled(false); }, false},
        {"interval changed while disabled", [](TTimer &t) { t.setInterval(100); }, false},
        {"enabled", [](TTimer &t) { t.setEnabled(true); }, true},
        {"interval 0", [](TTimer &t) { t.setInterval(0); }, false},
        {"interval 100 again", [](TTimer &t) { t.setInterval(100); }, true},
        {"handler removed", [](TTimer &t) { t.setOnTimer({}); }, false},
    };
    for (const Step &step : steps) {
        step.change(timer);
        EXPECT_EQ(timer.isRunning(), step.running) << step.what;
    }
}

TEST(TTimerState, LayoutBindsItsPropertiesAndHandler)
{
    TTimer timer;
    DfmProperty enabled{QStringLiteral("Enabled"), {}, 1};
    enabled.value.kind = DfmValue::Kind::Identifier;
    enabled.value.text = QStringLiteral("False");
    DfmProperty interval{QStringLiteral("Interval"), {}, 2};
    interval.value.integer = 100;
    EXPECT_TRUE(timer.readProperty(enabled));
    EXPECT_TRUE(timer.readProperty(interval));
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 100);

    // The right name with the wrong handler type is refused, then the right type with an unknown
    // name; both must match.
    EXPECT_FALSE(timer.assignEvent(QStringLiteral("OnTimer"), TMouseEvent([](TObject *, TMouseButton, TShiftState, int, int) {})));
    EXPECT_FALSE(timer.assignEvent(QStringLiteral("OnClick"), TNotifyEvent([](TObject *) {})));
    EXPECT_TRUE(timer.assignEvent(QStringLiteral("OnTimer"), TNotifyEvent([](TObject *) {})));
    EXPECT_TRUE(static_cast<bool>(timer.OnTimer()));
    // Interval and handler are both present by now, so only the False read from the layout keeps
    // the timer stopped.
    EXPECT_FALSE(timer.isRunning());
}

// Records when each event came, counted from the start.
struct Ticks
{
    // Disables the timer before giving it the handler, which would otherwise start it at once; the
    // test starts the clock and then enables the timer. The handler holds this and a reference to
    // the timer, so the object must stay in place while events can come.
    explicit Ticks(TTimer &timer)
    {
        timer.setEnabled(false);
        timer.setOnTimer([this, &timer](TObject *sender) {
            EXPECT_EQ(sender, &timer);
            times.push_back(clock.elapsed());
        });
    }

    // Must be started before the first event, since elapsed() is undefined on a clock that never
    // was.
    QElapsedTimer clock;
    std::vector<qint64> times;
};

TEST(TTimerEvents, FirstOneIntervalAfterTheStartThenEveryIntervalWithoutDrift)
{
    TTimer timer;
    timer.setInterval(50);
    Ticks ticks(timer);
    ticks.clock.start();
    timer.setEnabled(true);
    // Fatal on failure, because the code below indexes eight entries.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.times.size() >= 8; }, 5000));
    // A busy machine makes events late, never early: a late first one shortens the
    // average period of the rest, so the schedule is checked event by event.
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_GE(ticks.times[i], 50 * qint64(i + 1)) << "event " << i + 1 << " came before its turn";
    // Eight events span seven periods: 50 ms to 400 ms gives 350 / 7 = 50.
    const double period = double(ticks.times[7] - ticks.times[0]) / 7;
    EXPECT_LE(period, 60.0);
}

TEST(TTimerEvents, EnablingAgainDoesNotRestartThePeriod)
{
    TTimer timer;
    timer.setInterval(300);
    Ticks ticks(timer);
    ticks.clock.start();
    timer.setEnabled(true);
    bool touched = false;
    // Sets the values already in force halfway through the period. The event stays due at 300 ms;
    // a limit of 420 leaves 120 ms for a slow machine and is still below the 450 of a restart.
    QTimer::singleShot(150, [&] {
        timer.setEnabled(true);
        timer.setInterval(300);
        touched = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ticks.times.empty(); }, 5000));
    EXPECT_TRUE(touched);
    EXPECT_LT(ticks.times.front(), 420) << "a restart at 150 ms would put the first event at 450 ms";
}

TEST(TTimerEvents, NoneAfterDisablingOrDestroying)
{
    auto disabled = std::make_unique<TTimer>();
    auto destroyed = std::make_unique<TTimer>();
    // Has the same interval as the two others and starts after them, so five of its events leave
    // time in which theirs would have come.
    TTimer witness;
    int fired = 0;
    for (TTimer *timer : {disabled.get(), destroyed.get()}) {
        timer->setInterval(20);
        timer->setOnTimer([&](TObject *) { ++fired; });
    }
    int witnessed = 0;
    witness.setInterval(20);
    witness.setOnTimer([&](TObject *) { ++witnessed; });
    // Both timers are already running here, having a handler and an interval, but the event loop
    // has not run yet.
    disabled->setEnabled(false);
    destroyed.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return witnessed >= 5; }, 5000));
    EXPECT_EQ(fired, 0);
}

TEST(TTimerEvents, DestroyedByAnotherTimerWithItsEventDueNothingComes)
{
    auto first = std::make_unique<TTimer>();
    auto second = std::make_unique<TTimer>();
    int firstEvents = 0;
    int secondEvents = 0;
    // Both are set up while disabled and then enabled back to back, so their events fall due
    // together and the first handler destroys a timer whose event may be waiting.
    for (TTimer *timer : {first.get(), second.get()}) {
        timer->setEnabled(false);
        timer->setInterval(30);
    }
    first->setOnTimer([&](TObject *) {
        ++firstEvents;
        second.reset();
    });
    second->setOnTimer([&](TObject *) { ++secondEvents; });
    first->setEnabled(true);
    second->setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstEvents >= 4; }, 5000));
    EXPECT_EQ(secondEvents, 0);
}

TEST(TTimerEvents, AnErrorInTheHandlerStaysOutOfTheEventLoop)
{
    TTimer timer;
    timer.setInterval(20);
    int calls = 0;
    timer.setOnTimer([&](TObject *) {
        // Counted before the throw, so a second call shows that the exception did not end the wait
        // and that the timer went on.
        if (++calls == 1)
            throw EOutOfResources(QStringLiteral("from the handler"));
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls >= 2; }, 5000));
}

// Qt refuses timers on a thread that has no event dispatcher: the one real refusal
// its timer source has on this platform.
TEST(TTimerFailure, NoTimerFromTheSystemThrowsAndLeavesItIdle)
{
    std::optional<QString> message;
    // Starts as true so that a false at the end can only come from the worker.
    bool running = true;
    std::thread worker([&] {
        TTimer timer;
        // Keeps setOnTimer() from starting the timer outside the try block; an exception leaving
        // the thread's function would end the program.
        timer.setEnabled(false);
        timer.setInterval(100);
        timer.setOnTimer([](TObject *) {});
        try {
            timer.setEnabled(true);
        } catch (const EOutOfResources &error) {
            message = error.Message();
        }
        running = timer.isRunning();
    });
    // The worker writes message and running without a lock, so they may be read only after the
    // join.
    worker.join();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, QStringLiteral("Not enough timers available"));
    EXPECT_FALSE(running);
}

} // namespace
