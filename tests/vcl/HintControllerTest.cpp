#include "EventSpy.h"
#include "HintController.h"
#include "PaintHost.h"
#include "TSpeedButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QString exitHint = QStringLiteral("Нажмите для выхода");
const QString answerHint = QStringLiteral("Нажать для ответа");

// The two faces on an active window; a short pause and display time unless a test
// needs the real ones.
struct Fixture
{
    explicit Fixture(int pause = 60, int display = 250)
        : hints(&host, pause, display)
    {
        for (auto &[face, text] : {std::pair{&exitFace, exitHint}, std::pair{&answerFace, answerHint}}) {
            face->SetBounds(20, 20, 73, 81);
            face->Hint = text;
            face->ShowHint = true;
            face->ParentShowHint = false;
            host.add(*face);
        }
        host.show();
        host.activateWindow();
    }

    bool active() { return QTest::qWaitForWindowActive(&host); }

    QPoint pointerOver() const { return host.mapToGlobal(QPoint(50, 50)); }

    // Every change of the hint on screen, polled until the condition holds.
    bool waitFor(const std::function<bool()> &condition, int timeout = 3000)
    {
        return QTest::qWaitFor(
            [&] {
                record();
                return condition();
            },
            timeout);
    }

    void record()
    {
        const QString now = hints.shownHint();
        if (seen.empty() || seen.back() != now)
            seen.push_back(now);
    }

    PaintHost host;
    TSpeedButton exitFace;
    TSpeedButton answerFace;
    HintController hints;
    std::vector<QString> seen;
};

TEST(HintControllerChoice, OnlyControlsThatShowHintsAndHaveOne)
{
    PaintHost form;
    TSpeedButton own;
    TSpeedButton fromForm;
    TSpeedButton silent;
    TSpeedButton empty;
    for (TSpeedButton *control : {&own, &fromForm, &silent, &empty}) {
        control->Hint = QStringLiteral("hint");
        form.add(*control);
    }
    own.ShowHint = true;
    own.ParentShowHint = false;
    fromForm.ShowHint = true; // ignored: it takes the form's
    silent.ParentShowHint = false;
    empty.ShowHint = true;
    empty.ParentShowHint = false;
    empty.Hint.clear();

    EXPECT_EQ(HintController::hintControlFor(&own), &own);
    EXPECT_EQ(HintController::hintControlFor(&fromForm), nullptr);
    EXPECT_EQ(HintController::hintControlFor(&silent), nullptr);
    EXPECT_EQ(HintController::hintControlFor(&empty), nullptr);
    EXPECT_EQ(HintController::hintControlFor(nullptr), nullptr);

    form.ShowHint = true;
    form.Hint = QStringLiteral("the form's|with a long part");
    EXPECT_EQ(HintController::hintControlFor(&fromForm), &fromForm);
    EXPECT_EQ(HintController::hintControlFor(&silent), &form) << "its parent's hint stands for it";
}

TEST(HintControllerTiming, RealPauseAndDisplayTimeBelowThePointer)
{
    Fixture fixture(500, 2500);
    ASSERT_TRUE(fixture.active());
    // When the hint window was shown and hidden, to the millisecond.
    EventSpy times(fixture.hints.hintWindow());
    fixture.hints.mouseMoved(&fixture.answerFace, fixture.pointerOver());
    ASSERT_TRUE(fixture.waitFor([&] { return !fixture.hints.shownHint().isEmpty(); }));
    EXPECT_GE(times.lastAt(QEvent::Show), 500);
    EXPECT_LT(times.lastAt(QEvent::Show), 1500);
    EXPECT_EQ(fixture.hints.shownHint(), answerHint);
    const QRect window = fixture.hints.hintWindow()->geometry();
    EXPECT_GT(window.top(), fixture.pointerOver().y());
    EXPECT_LE(window.top(), fixture.pointerOver().y() + 32);
    EXPECT_LE(std::abs(window.left() - fixture.pointerOver().x()), 4);

    ASSERT_TRUE(fixture.waitFor([&] { return fixture.hints.shownHint().isEmpty(); }, 6000));
    EXPECT_GE(times.lastAt(QEvent::Hide) - times.lastAt(QEvent::Show), 2500);
    EXPECT_LT(times.lastAt(QEvent::Hide) - times.lastAt(QEvent::Show), 3500);
}

TEST(HintControllerTiming, EveryMoveRestartsThePause)
{
    Fixture fixture;
    ASSERT_TRUE(fixture.active());
    QElapsedTimer clock;
    clock.start();
    qint64 lastMove = 0;
    auto move = [&] {
        fixture.hints.mouseMoved(&fixture.answerFace, fixture.pointerOver() + QPoint(0, 1));
        lastMove = clock.elapsed();
    };
    fixture.hints.mouseMoved(&fixture.answerFace, fixture.pointerOver());
    QTimer::singleShot(30, move);
    QTimer::singleShot(55, move);
    ASSERT_TRUE(fixture.waitFor([&] { return !fixture.hints.shownHint().isEmpty(); }));
    EXPECT_GE(lastMove, 55);
    EXPECT_GE(clock.elapsed(), lastMove + 60);
}

TEST(HintControllerTiming, CancelHidesAtOnceAndTheNextRestStartsAgain)
{
    Fixture fixture;
    ASSERT_TRUE(fixture.active());
    fixture.hints.mouseMoved(&fixture.answerFace, fixture.pointerOver());
    ASSERT_TRUE(fixture.waitFor([&] { return fixture.hints.shownHint() == answerHint; }));
    fixture.hints.cancel();
    EXPECT_TRUE(fixture.hints.shownHint().isEmpty());
    EXPECT_FALSE(fixture.hints.hintWindow()->isVisible());

    // The press hid the answer face; moves now find the exit face.
    fixture.answerFace.setVisible(false);
    fixture.hints.mouseMoved(&fixture.exitFace, fixture.pointerOver());
    ASSERT_TRUE(fixture.waitFor([&] { return fixture.hints.shownHint() == exitHint; }));
}

TEST(HintControllerTiming, NotAgainWhileThePointerStaysOnTheSameControl)
{
    Fixture fixture;
    ASSERT_TRUE(fixture.active());
    fixture.hints.mouseMoved(&fixture.answerFace, fixture.pointerOver());
    ASSERT_TRUE(fixture.waitFor([&] { return fixture.hints.shownHint() == answerHint; }));
    ASSERT_TRUE(fixture.waitFor([&] { return fixture.hints.shownHint().isEmpty(); }));

    fixture.hints.mouseMoved(&fixture.answerFace, fixture.pointerOver() + QPoint(3, 0));
    // Well past another pause, then over to the other control.
    bool movedOn = false;
    QTimer::singleShot(200, [&] {
        fixture.answerFace.setVisible(false);
        fixture.hints.mouseMoved(&fixture.exitFace, fixture.pointerOver());
        movedOn = true;
    });
    ASSERT_TRUE(fixture.waitFor([&] { return movedOn && fixture.hints.shownHint() == exitHint; }));
    EXPECT_EQ(fixture.seen, (std::vector<QString>{QString(), answerHint, QString(), exitHint}));
}

TEST(HintControllerTiming, MovingToAnotherControlHidesTheHintAndWaitsAgain)
{
    Fixture fixture;
    ASSERT_TRUE(fixture.active());
    fixture.hints.mouseMoved(&fixture.answerFace, fixture.pointerOver());
    ASSERT_TRUE(fixture.waitFor([&] { return fixture.hints.shownHint() == answerHint; }));
    fixture.hints.mouseMoved(&fixture.exitFace, fixture.pointerOver());
    EXPECT_TRUE(fixture.hints.shownHint().isEmpty());
    ASSERT_TRUE(fixture.waitFor([&] { return fixture.hints.shownHint() == exitHint; }));

    fixture.hints.mouseMoved(nullptr, fixture.pointerOver() + QPoint(200, 0));
    EXPECT_TRUE(fixture.hints.shownHint().isEmpty()) << "no hint where there is no control";
}

// A pause that ends without a hint leaves nothing to wait for; a timer due well after
// it marks the moment by which the hint would have come.
bool nothingShownBy(Fixture &fixture, int msecs)
{
    bool due = false;
    QTimer::singleShot(msecs, [&] { due = true; });
    return fixture.waitFor([&] { return due; }) && fixture.seen == std::vector<QString>{QString()};
}

TEST(HintControllerTiming, NothingOnceTheControlIsHidden)
{
    Fixture fixture;
    ASSERT_TRUE(fixture.active());
    fixture.hints.mouseMoved(&fixture.answerFace, fixture.pointerOver());
    QTimer::singleShot(20, [&] { fixture.answerFace.setVisible(false); });
    EXPECT_TRUE(nothingShownBy(fixture, 200));
}

TEST(HintControllerTiming, NothingWithoutAnActiveWindow)
{
    Fixture fixture;
    ASSERT_TRUE(fixture.active());
    fixture.host.hide();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, 3000));
    fixture.hints.mouseMoved(&fixture.answerFace, fixture.pointerOver());
    EXPECT_TRUE(nothingShownBy(fixture, 200));
}

} // namespace
