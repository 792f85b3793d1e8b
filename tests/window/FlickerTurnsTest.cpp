#include "FlickerTurns.h"
#include "TTimer.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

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

TEST(FlickerTurns, EachEventIsOnScreenForAFrameBeforeTheNextComes)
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
    FlickerTurns turns;
    std::vector<std::unique_ptr<FlickerTurns::Turn>> timerTurns;
    for (int i = 0; i < 2; ++i) {
        TTimer *timer = setups[i].first;
        const QColor colour = setups[i].second;
        FlickerTurns::Turn *turn =
            timerTurns.emplace_back(std::make_unique<FlickerTurns::Turn>(turns, [timer] { return timer->isRunning(); })).get();
        timer->setEnabled(false);
        timer->setInterval(100);
        timer->setOnTimer([&, i, colour, turn](TObject *) {
            turn->take([&, i, colour] {
                events.push_back({i + 1, clock.elapsed(), window.paints, window.lastPainted});
                window.setColour(colour);
            });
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

// The second timer's event waits its turn behind the first's; stopped meanwhile, the timer
// has no event to come.
TEST(FlickerTurns, AWaitingEventIsDroppedWhenItsTimerStops)
{
    TTimer first;
    TTimer second;
    FlickerTurns turns;
    FlickerTurns::Turn firstTurn(turns, [&] { return first.isRunning(); });
    FlickerTurns::Turn secondTurn(turns, [&] { return second.isRunning(); });
    int firstEvents = 0;
    int secondEvents = 0;
    for (TTimer *timer : {&first, &second}) {
        timer->setEnabled(false);
        timer->setInterval(100);
    }
    first.setOnTimer([&](TObject *) {
        firstTurn.take([&] {
            if (++firstEvents == 1)
                QTimer::singleShot(0, [&] { second.setEnabled(false); });
        });
    });
    second.setOnTimer([&](TObject *) { secondTurn.take([&] { ++secondEvents; }); });
    first.setEnabled(true);
    second.setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstEvents >= 3; }, 5000));
    EXPECT_EQ(secondEvents, 0);
}

} // namespace
