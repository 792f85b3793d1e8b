#include "TTimer.h"

#include "Exception.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

TEST(TTimerState, RunsOnlyWhileEnabledWithAnIntervalAndAHandler)
{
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

    EXPECT_FALSE(timer.assignEvent(QStringLiteral("OnTimer"), TMouseEvent([](TObject *, TMouseButton, TShiftState, int, int) {})));
    EXPECT_FALSE(timer.assignEvent(QStringLiteral("OnClick"), TNotifyEvent([](TObject *) {})));
    EXPECT_TRUE(timer.assignEvent(QStringLiteral("OnTimer"), TNotifyEvent([](TObject *) {})));
    EXPECT_TRUE(static_cast<bool>(timer.OnTimer()));
    EXPECT_FALSE(timer.isRunning());
}

// Records when each event came, counted from the start.
struct Ticks
{
    explicit Ticks(TTimer &timer)
    {
        timer.setEnabled(false);
        timer.setOnTimer([this, &timer](TObject *sender) {
            EXPECT_EQ(sender, &timer);
            times.push_back(clock.elapsed());
        });
    }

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.times.size() >= 8; }, 5000));
    // A busy machine makes events late, never early: a late first one shortens the
    // average period of the rest, so the schedule is checked event by event.
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_GE(ticks.times[i], 50 * qint64(i + 1)) << "event " << i + 1 << " came before its turn";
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
    TTimer witness;
    int fired = 0;
    for (TTimer *timer : {disabled.get(), destroyed.get()}) {
        timer->setInterval(20);
        timer->setOnTimer([&](TObject *) { ++fired; });
    }
    int witnessed = 0;
    witness.setInterval(20);
    witness.setOnTimer([&](TObject *) { ++witnessed; });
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
    bool running = true;
    std::thread worker([&] {
        TTimer timer;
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
    worker.join();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, QStringLiteral("Not enough timers available"));
    EXPECT_FALSE(running);
}

// A window whose colour the timers set, as the flicker does.
class ColourWidget : public QWidget
{
public:
    ColourWidget() { resize(100, 100); }

    void setColour(QColor colour)
    {
        m_colour = colour;
        update();
    }

    int paints = 0;
    QColor lastPainted;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        lastPainted = m_colour;
        QPainter(this).fillRect(rect(), m_colour);
    }

private:
    QColor m_colour = QColor(128, 0, 0);
};

TEST(TTimerFlicker, EachEventIsOnScreenForAFrameBeforeTheNextComes)
{
    ColourWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Event
    {
        int timer;
        qint64 at;
        int paintsBefore;
        QColor shownBefore;
    };
    std::vector<Event> events;
    QElapsedTimer clock;
    TTimer timer1;
    TTimer timer2;
    const std::vector<std::pair<TTimer *, QColor>> setups{{&timer1, QColor(255, 0, 0)}, {&timer2, QColor(128, 0, 0)}};
    for (int i = 0; i < 2; ++i) {
        TTimer *timer = setups[i].first;
        const QColor colour = setups[i].second;
        timer->setEnabled(false);
        timer->setInterval(100);
        timer->setOnTimer([&, i, colour](TObject *) {
            events.push_back({i + 1, clock.elapsed(), window.paints, window.lastPainted});
            window.setColour(colour);
        });
    }
    clock.start();
    timer1.setEnabled(true);
    timer2.setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() >= 12; }, 5000));
    timer1.setEnabled(false);
    timer2.setEnabled(false);

    std::vector<qint64> redAt;
    for (std::size_t i = 0; i + 1 < events.size(); i += 2) {
        const Event &red = events[i];
        const Event &maroon = events[i + 1];
        ASSERT_EQ(red.timer, 1) << "event " << i;
        ASSERT_EQ(maroon.timer, 2) << "event " << i + 1;
        EXPECT_GE(maroon.at - red.at, 17) << "period " << i / 2;
        EXPECT_GT(maroon.paintsBefore, red.paintsBefore) << "period " << i / 2;
        EXPECT_EQ(maroon.shownBefore, QColor(255, 0, 0)) << "period " << i / 2;
        redAt.push_back(red.at);
    }
    // Late on a busy machine, never early: each red event in its turn or after it.
    for (std::size_t i = 0; i < redAt.size(); ++i)
        EXPECT_GE(redAt[i], 100 * qint64(i + 1)) << "period " << i;
    const double period = double(redAt.back() - redAt.front()) / double(redAt.size() - 1);
    EXPECT_LE(period, 110.0);
}

} // namespace
