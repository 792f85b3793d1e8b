// The hints of the two faces on the test window: which text, when it comes and when it goes.
#include "EventSpy.h"
#include "FaceTestSupport.h"
#include "Form1Fixture.h"
#include "HintController.h"
#include "HintWindow.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QTimer>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

const QString answerHint = QStringLiteral("Нажать для ответа");
const QString exitHint = QStringLiteral("Нажмите для выхода");

// Watches the form's hint window through real timers. Tests move the pointer with QTest and then
// wait, either for a text or for a stretch in which nothing may appear.
class FaceHintsTest : public Form1Fixture
{
protected:
    void SetUp() override
    {
        // The base goes first, as the lines after it use form(). If the hint window is not found,
        // the assertion fails here and GoogleTest skips the test body, so tests use window without
        // a check.
        Form1Fixture::SetUp();
        window = dynamic_cast<HintWindow *>(form().hints().hintWindow());
        ASSERT_NE(window, nullptr);
        times = std::make_unique<EventSpy>(window);
        // The pointer starts off the faces, so that a move onto them is a move.
        QTest::mouseMove(&form(), emptyPoint(form()));
    }

    // An empty text waits for the hint to go, because shown() is empty while the window is hidden.
    // The event loop runs meanwhile, which lets the hint timers fire.
    bool waitForHint(const QString &text, int timeout = 3000)
    {
        return QTest::qWaitFor([&] { return shown() == text; }, timeout);
    }

    // A pause that ends without a hint leaves nothing to wait for; a timer due well after
    // it marks the moment by which the hint would have come.
    bool nothingShownFor(int msecs)
    {
        bool due = false;
        bool shown = false;
        QTimer::singleShot(msecs, [&] { due = true; });
        const bool reached = QTest::qWaitFor([&] {
            // Once set, the flag stays set, so a hint that came and went within the time is
            // noticed as well. The local variable hides the method of the same name, hence this->.
            shown = shown || !this->shown().isEmpty();
            return due;
        }, msecs + 3000);
        // If the marking timer never fired, the silence proves nothing, and the result is false.
        return reached && !shown;
    }

    QPoint global(QPoint pos) { return form().mapToGlobal(pos); }

    QString shown() const { return window->isVisible() ? window->text() : QString(); }
    qint64 shownAt() const { return times->lastAt(QEvent::Show); }
    qint64 hiddenAt() const { return times->lastAt(QEvent::Hide); }

    // Obtained from the form's hints and not owned here, so it must not be deleted.
    HintWindow *window = nullptr;
    // When the hint window was last shown and hidden, to the millisecond.
    std::unique_ptr<EventSpy> times;
};

TEST_F(FaceHintsTest, RestOnTheAnswerFaceShowsItsHintBelowThePointerForTheDisplayTime)
{
    const QPoint rest = faceCentre(form());
    // Restarted just before the move, so shownAt() measures from the moment the pointer comes to
    // rest.
    times->restartClock();
    QTest::mouseMove(&form(), rest);
    // The wall clock bounds the times from below only, as a busy machine is late; the
    // timers say what they were set to.
    const auto *pause = form().hints().findChild<const QTimer *>(QStringLiteral("pause"));
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->isActive());
    EXPECT_EQ(pause->interval(), 500);
    ASSERT_TRUE(waitForHint(answerHint));
    EXPECT_GE(shownAt(), 500);
    EXPECT_LT(shownAt(), 1500);
    const auto *display = form().hints().findChild<const QTimer *>(QStringLiteral("display"));
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->isActive());
    EXPECT_EQ(display->interval(), 2500);
    const QRect placed = window->geometry();
    // The hint begins strictly below the pointer's point, though no more than 32 pixels down, so
    // it neither covers that point nor drifts away from it.
    EXPECT_GT(placed.top(), global(rest).y());
    EXPECT_LE(placed.top(), global(rest).y() + 32);

    ASSERT_TRUE(waitForHint(QString(), 6000));
    EXPECT_GE(hiddenAt() - shownAt(), 2500);
    EXPECT_LT(hiddenAt() - shownAt(), 3500);

    // Not again while the pointer stays on the face; again once it has left and come back.
    QTest::mouseMove(&form(), rest + QPoint(4, 4));
    EXPECT_TRUE(nothingShownFor(800));
    // The pointer has to leave the face first: the move within it, just above, was not enough to
    // bring the hint back.
    QTest::mouseMove(&form(), emptyPoint(form()));
    QTest::mouseMove(&form(), rest);
    EXPECT_TRUE(waitForHint(answerHint));
}

// The pointer comes straight from outside the window onto a face and rests there.
TEST_F(FaceHintsTest, RestAfterEnteringTheWindowStraightOntoAFaceShowsItsHint)
{
    // The order of the entries matters, as they share one form. The right click of the second
    // hides the answer face, which the first still needs. The captureless lambdas and the named
    // functions both convert to the plain function pointers.
    const struct
    {
        const char *where;
        void (*bringAbout)(TForm1 &form);
        QPoint (*entered)(const TForm1 &form);
        QString hint;
    } entries[] = {
        {"the answer face", [](TForm1 &) {}, faceCentre, answerHint},
        {"the exit face after a right click",
         [](TForm1 &form) { QTest::mouseClick(&form, Qt::RightButton, {}, faceCentre(form)); }, faceCentre, exitHint},
        {"no face", [](TForm1 &) {}, emptyPoint, QString()},
    };
    // Takes the real cursor off the window and waits until Qt has noticed, so that the enter
    // events sent below are the only ones to arrive.
    QCursor::setPos(form().geometry().bottomRight() + QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form().underMouse(); }));
    for (const auto &entry : entries) {
        SCOPED_TRACE(entry.where);
        entry.bringAbout(form());
        // Ends the previous entry's visit. Its hint must be gone before the next enter, or
        // waitForHint() could be satisfied by the old one.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&form(), &leave);
        ASSERT_TRUE(shown().isEmpty());
        // As the platform tells of the pointer put there at one go: it enters, and no
        // move follows.
        const QPoint pos = entry.entered(form());
        QEnterEvent enter(pos, pos, global(pos));
        QApplication::sendEvent(&form(), &enter);
        if (entry.hint.isEmpty())
            EXPECT_TRUE(nothingShownFor(800));
        else
            EXPECT_TRUE(waitForHint(entry.hint));
    }
}

TEST_F(FaceHintsTest, DuringALeftPressTheUncoveredExitFaceHasItsHintUntilTheRelease)
{
    QTest::mousePress(&form(), Qt::LeftButton, {}, faceCentre(form()));
    times->restartClock();
    QTest::mouseMove(&form(), faceCentre(form()) + QPoint(5, 5));
    ASSERT_TRUE(waitForHint(exitHint));
    EXPECT_GE(shownAt(), 500);
    QTest::mouseRelease(&form(), Qt::LeftButton, {}, faceCentre(form()) + QPoint(5, 5));
    // Checked without a wait, so the release itself has to hide the hint; the display time could
    // not have done it yet.
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(shownQuestionNo(form()), 2);
}

TEST_F(FaceHintsTest, ARestOutsideTheWindowDuringAPressShowsNothing)
{
    QTest::mousePress(&form(), Qt::LeftButton, {}, faceCentre(form()));
    QTest::mouseMove(&form(), QPoint(-40, form().height() + 30));
    EXPECT_TRUE(nothingShownFor(800));
    // Coming back with the button still down brings the exit face's hint, which shows that the
    // silence before was due to the place and not to the press.
    QTest::mouseMove(&form(), faceCentre(form()));
    EXPECT_TRUE(waitForHint(exitHint));
    QTest::mouseRelease(&form(), Qt::LeftButton, {}, faceCentre(form()));
}

TEST_F(FaceHintsTest, OnceTheAnswerFaceIsDroppedTheExitFaceHasItsHint)
{
    QTest::mouseClick(&form(), Qt::RightButton, {}, faceCentre(form()));
    QTest::mouseMove(&form(), faceCentre(form()) + QPoint(5, 5));
    EXPECT_TRUE(waitForHint(exitHint));
}

TEST_F(FaceHintsTest, ShownWhileAnotherWindowOfTheProgramIsActive)
{
    QWidget other;
    // Placed 50 pixels to the right of the form, so that it takes the activation without covering
    // the faces.
    other.setGeometry(form().geometry().right() + 50, form().geometry().top(), 100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::mouseMove(&form(), faceCentre(form()));
    EXPECT_TRUE(waitForHint(answerHint));
}

TEST_F(FaceHintsTest, NothingWhileNoWindowOfTheProgramIsActive)
{
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QTest::mouseMove(&form(), faceCentre(form()));
    EXPECT_TRUE(nothingShownFor(800));

    // The counterpart: the same form with the same pointer shows the hint once it is active again.
    // The small offset makes this a new move.
    QApplication::setActiveWindow(&form());
    QTest::mouseMove(&form(), faceCentre(form()) + QPoint(4, 4));
    EXPECT_TRUE(waitForHint(answerHint));
}

// One kind of input that must remove a shown hint. finish may be empty for inputs that hold
// nothing down.
struct HintCanceller
{
    const char *name;
    std::function<void(TForm1 &)> act;
    std::function<void(TForm1 &)> finish; // lets go of what act holds down
};

void PrintTo(const HintCanceller &canceller, std::ostream *os)
{
    *os << canceller.name;
}

void pressAt(TForm1 &form, Qt::MouseButton button, QPoint pos)
{
    QTest::mousePress(&form, button, {}, pos);
}

void releaseAt(TForm1 &form, Qt::MouseButton button, QPoint pos)
{
    QTest::mouseRelease(&form, button, {}, pos);
}

// Takes SetUp() and the waiting helpers from FaceHintsTest and adds only the parameter.
class FaceHintCancelTest : public FaceHintsTest, public testing::WithParamInterface<HintCanceller>
{
};

TEST_P(FaceHintCancelTest, HintGoesAtOnce)
{
    QTest::mouseMove(&form(), faceCentre(form()));
    ASSERT_TRUE(waitForHint(answerHint));
    GetParam().act(form());
    // No event loop runs between the input and this check, so the hint must be hidden while the
    // input is being handled, not by a timer later on.
    EXPECT_TRUE(shown().isEmpty());
    // An empty std::function, which the nullptr entries give, throws when called, hence the check.
    // The others release their button or activate the form again.
    if (GetParam().finish)
        GetParam().finish(form());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FaceHintCancelTest,
    testing::Values(
        HintCanceller{"LeftPressOnTheFace", [](TForm1 &form) { pressAt(form, Qt::LeftButton, faceCentre(form)); },
                      [](TForm1 &form) { releaseAt(form, Qt::LeftButton, faceCentre(form)); }},
        HintCanceller{"RightPressElsewhere",
                      [](TForm1 &form) { pressAt(form, Qt::RightButton, emptyPoint(form)); },
                      [](TForm1 &form) { releaseAt(form, Qt::RightButton, emptyPoint(form)); }},
        HintCanceller{"MiddlePressOnTheFace",
                      [](TForm1 &form) { pressAt(form, Qt::MiddleButton, faceCentre(form)); },
                      [](TForm1 &form) { releaseAt(form, Qt::MiddleButton, faceCentre(form)); }},
        HintCanceller{"Wheel",
                      [](TForm1 &form) {
                          const QPoint pos = faceCentre(form);
                          // An angle delta of 120 is one notch of an ordinary wheel. The pixel
                          // delta is left null, as for a mouse that reports none.
                          QWheelEvent wheel(pos, form.mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton,
                                            Qt::NoModifier, Qt::NoScrollPhase, false);
                          QCoreApplication::sendEvent(&form, &wheel);
                      },
                      nullptr},
        HintCanceller{"KeyToTheFocusedControl",
                      [](TForm1 &form) {
                          // The key goes to the control with the focus, as real typing does, and
                          // to the form if there is none. The next entry sends it to the form
                          // directly. Shift alone enters no text.
                          QWidget *focused = QApplication::focusWidget();
                          QTest::keyClick(focused ? focused : &form, Qt::Key_Shift);
                      },
                      nullptr},
        HintCanceller{"KeyToTheWindow", [](TForm1 &form) { QTest::keyClick(&form, Qt::Key_Shift); }, nullptr},
        HintCanceller{"LossOfActivation", [](TForm1 &) { QApplication::setActiveWindow(nullptr); },
                      [](TForm1 &form) { QApplication::setActiveWindow(&form); }}),
    [](const testing::TestParamInfo<HintCanceller> &info) { return std::string(info.param.name); });

} // namespace
