// What the mouse does with the two faces of the test window: every situation a user meets,
// as one table of gestures.
#include "EventSpy.h"
#include "FaceTestSupport.h"
#include "Form1Fixture.h"

#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// The state of the form before a gesture begins. Dropped is question 1 with the answer face hidden
// by a right click; Finished is step 35, where the exit face is uncovered because the questions
// are over.
enum class Start { Question1, Question5, Question34, Dropped, Finished };

// Points relative to the window; "just right of", "below" and "left of" are the first pixels
// outside the faces' rectangle.
enum class Where { Face, FaceLastPixel, RightOfFace, BelowFace, LeftOfFace, Empty, Outside };

// Which control is expected to hold the mouse capture; Form means the window itself.
enum class Capture { None, Form, AnswerFace, ExitFace };

// The ways in which a press is broken off before its release. The table expects the same outcome
// of all three: the capture is gone and the answer face is back.
enum class CancelCause { AnotherWindowActivated, WindowDeactivate, GrabLost };

// One step of a gesture. The fields after kind matter only to some kinds: button and where to the
// mouse actions, cause to CancelMode, and the last three to Expect.
struct Action
{
    // The helpers below fill kind, button and where by position, so these three must stay first
    // and in this order.
    enum Kind { Press, Release, Move, SecondPress, CancelMode, Expect } kind;
    Qt::MouseButton button = Qt::NoButton;
    Where where = Where::Face;
    CancelCause cause = CancelCause::WindowDeactivate;
    // Expect: the state in the middle of a gesture.
    Capture capture = Capture::None;
    bool answerFaceVisible = true;
    bool exitFaceDown = false;
};

Action press(Qt::MouseButton button, Where where = Where::Face)
{
    return {Action::Press, button, where};
}

Action release(Qt::MouseButton button, Where where = Where::Face)
{
    return {Action::Release, button, where};
}

Action moveTo(Where where)
{
    return {Action::Move, Qt::NoButton, where};
}

// What the window receives for the second press of a double click.
Action secondPress(Where where = Where::Face)
{
    return {Action::SecondPress, Qt::LeftButton, where};
}

// Sets cause by name, since button and where stand before it and mean nothing for this kind.
Action cancelMode(CancelCause cause)
{
    Action action{Action::CancelMode};
    action.cause = cause;
    return action;
}

// A check between two mouse actions, for states that are over by the end of the gesture. The exit
// face counts as up unless the row says otherwise.
Action expect(Capture capture, bool answerFaceVisible, bool exitFaceDown = false)
{
    Action action{Action::Expect};
    action.capture = capture;
    action.answerFaceVisible = answerFaceVisible;
    action.exitFaceDown = exitFaceDown;
    return action;
}

struct Gesture
{
    const char *name;
    Start start;
    std::vector<Action> actions;
    // Counted as the difference of the shown question number, so a chord that starts at question 5
    // and makes 2 steps ends at 7.
    int steps; // answer steps the gesture makes
    bool answerFaceVisible;
    bool programEnds; // the exit face was clicked
};

constexpr Qt::MouseButton left = Qt::LeftButton;
constexpr Qt::MouseButton right = Qt::RightButton;
constexpr Qt::MouseButton middle = Qt::MiddleButton;

// The rows show the rule for the answer face: a press on it hides it, and a release that reaches
// it makes a step. A left press captures the mouse, so its release arrives from anywhere. A right
// or middle press does not, so its release misses the hidden face and RightClick makes 0 steps. In
// a chord the right release makes one step and shows the face again, and the captured left release
// makes the second.
const std::vector<Gesture> gestures = {
    {"LeftClick", Start::Question1,
     {press(left), expect(Capture::AnswerFace, false), release(left)}, 1, true, false},
    {"LeftPressReleasedOutsideTheWindow", Start::Question1,
     {press(left), moveTo(Where::Outside), expect(Capture::AnswerFace, false), release(left, Where::Outside)},
     1, true, false},
    {"LeftPressReleasedOverTheExitFace", Start::Question1,
     {press(left), moveTo(Where::FaceLastPixel), expect(Capture::AnswerFace, false, false),
      release(left, Where::FaceLastPixel)},
     1, true, false},
    {"RightClick", Start::Question1,
     {press(right), expect(Capture::None, false), release(right)}, 0, false, false},
    {"MiddleClick", Start::Question1,
     {press(middle), expect(Capture::None, false), release(middle)}, 0, false, false},
    {"RightPressedOnTheWindowReleasedOverTheFace", Start::Question1,
     {press(right, Where::Empty), expect(Capture::None, true), moveTo(Where::Face), release(right)},
     1, true, false},
    {"MiddlePressedOnTheWindowReleasedOverTheFace", Start::Question1,
     {press(middle, Where::Empty), expect(Capture::None, true), moveTo(Where::Face), release(middle)},
     1, true, false},
    // The window keeps a left press on its empty part for itself.
    {"LeftPressedOnTheWindowReleasedOverTheFace", Start::Question1,
     {press(left, Where::Empty), expect(Capture::Form, true), moveTo(Where::Face), release(left)},
     0, true, false},
    {"ChordAtAMiddleQuestion", Start::Question5,
     {press(left), press(right), expect(Capture::AnswerFace, false), release(right),
      expect(Capture::AnswerFace, true), release(left)},
     2, true, false},
    {"MiddleButtonChordAtAMiddleQuestion", Start::Question5,
     {press(left), press(middle), release(middle), expect(Capture::AnswerFace, true), release(left)},
     2, true, false},
    // Step 35 hides the answer face; the left release still reaches it and makes step 36.
    {"ChordAtTheLastQuestion", Start::Question34,
     {press(left), press(right), release(right), expect(Capture::AnswerFace, false), release(left)},
     2, true, false},
    {"DoubleClick", Start::Question1,
     {press(left), release(left), secondPress(), expect(Capture::AnswerFace, false), release(left)},
     2, true, false},
    // The first click ends the test; the second press finds the uncovered exit face.
    {"DoubleClickAtTheLastQuestion", Start::Question34,
     {press(left), release(left), secondPress(), expect(Capture::ExitFace, false, true), release(left)},
     1, false, true},
    {"CancelModeByAnotherWindow", Start::Question1,
     {press(left), cancelMode(CancelCause::AnotherWindowActivated), expect(Capture::None, true),
      release(left, Where::Outside)},
     1, true, false},
    {"CancelModeByDeactivation", Start::Question1,
     {press(left), cancelMode(CancelCause::WindowDeactivate), expect(Capture::None, true),
      release(left, Where::Outside)},
     1, true, false},
    {"CancelModeByTheLostGrab", Start::Question1,
     {press(left), cancelMode(CancelCause::GrabLost), expect(Capture::None, true), release(left, Where::Outside)},
     1, true, false},
    {"CancelModeWithoutCapture", Start::Question1,
     {press(right), cancelMode(CancelCause::AnotherWindowActivated), release(right, Where::Outside)},
     0, false, false},
    {"ExitFaceClickedWhenDropped", Start::Dropped,
     {press(left), expect(Capture::ExitFace, false, true), release(left)}, 0, false, true},
    {"ExitFaceClickedAfterTheEnd", Start::Finished,
     {press(left), moveTo(Where::FaceLastPixel), expect(Capture::ExitFace, false, true),
      release(left, Where::FaceLastPixel)},
     0, false, true},
    {"ExitFaceReleasedJustRightOfIt", Start::Finished,
     {press(left), moveTo(Where::RightOfFace), expect(Capture::ExitFace, false, false),
      release(left, Where::RightOfFace)},
     0, false, false},
    {"ExitFaceReleasedJustBelowIt", Start::Finished,
     {press(left), moveTo(Where::BelowFace), expect(Capture::ExitFace, false, false), release(left, Where::BelowFace)},
     0, false, false},
    {"ExitFaceReleasedJustLeftOfIt", Start::Finished,
     {press(left), moveTo(Where::LeftOfFace), expect(Capture::ExitFace, false, false), release(left, Where::LeftOfFace)},
     0, false, false},
    {"ExitFaceDraggedOutsideTheWindow", Start::Finished,
     {press(left), moveTo(Where::Outside), release(left, Where::Outside)}, 0, false, false},
    {"ExitFaceDraggedOffAndBack", Start::Dropped,
     {press(left), moveTo(Where::Outside), expect(Capture::ExitFace, false, false), moveTo(Where::Face),
      expect(Capture::ExitFace, false, true), release(left)},
     0, false, true},
    {"RightClickOnTheExitFace", Start::Finished, {press(right), release(right)}, 0, false, false},
    // Any release ends the exit face's tracking, and with the pointer on it clicks it; the
    // window, closed, holds no capture any more.
    {"RightClickWhileTheExitFaceIsHeld", Start::Finished,
     {press(left), press(right), release(right), expect(Capture::None, false, false), release(left)},
     0, false, true},
};

// The parameter comes in through WithParamInterface because Form1Fixture is already the test base;
// TestWithParam would bring in a second one.
class FaceGestureTest : public Form1Fixture, public testing::WithParamInterface<Gesture>
{
protected:
    // Points are worked out from the form on each call. QRect::right() and bottom() are the last
    // pixels inside, so adding 1 gives the first one outside, and bottomRight() still hits the
    // face.
    QPoint point(Where where)
    {
        const QRect faces = facesRect(form());
        switch (where) {
        case Where::Face: return faces.center();
        case Where::FaceLastPixel: return faces.bottomRight();
        case Where::RightOfFace: return {faces.right() + 1, faces.center().y()};
        case Where::BelowFace: return {faces.center().x(), faces.bottom() + 1};
        case Where::LeftOfFace: return {faces.left() - 1, faces.center().y()};
        case Where::Empty: return emptyPoint(form());
        // Left of the window and below it at once, so that neither coordinate falls inside.
        case Where::Outside: return {-40, form().height() + 30};
        }
        return {};
    }

    // Translates the table's value into the pointer that captureControl() is compared with, null
    // standing for no capture. The table cannot hold the pointers, as it is built before any form
    // exists.
    TControl *control(Capture capture)
    {
        switch (capture) {
        case Capture::None: return nullptr;
        case Capture::Form: return &form();
        case Capture::AnswerFace: return form().SpeedButton2;
        case Capture::ExitFace: return form().SpeedButton1;
        }
        return nullptr;
    }

    void reach(Start start)
    {
        switch (start) {
        case Start::Question1: break;
        case Start::Question5: answerUntil(form(), 5); break;
        case Start::Question34: answerUntil(form(), 34); break;
        // A right click hides the answer face and makes no step, so the gesture still begins at
        // question 1.
        case Start::Dropped: QTest::mouseClick(&form(), Qt::RightButton, {}, faceCentre(form())); break;
        case Start::Finished: answerUntil(form(), 35); break;
        }
    }

    // Breaks off a press in one of three ways. It returns void because ASSERT_TRUE needs that, and
    // a failed assertion there leaves this method only, not the test.
    void cancel(CancelCause cause)
    {
        switch (cause) {
        case CancelCause::AnotherWindowActivated: {
            // A real second window, so the form loses activation through the window system. It
            // lives to the end of this block only and is gone before the next action.
            QWidget other;
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            break;
        }
        case CancelCause::WindowDeactivate: {
            // Sent directly, so the form has handled it by the time sendEvent() returns, and the
            // Expect that follows needs no wait.
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(&form(), &deactivate);
            break;
        }
        case CancelCause::GrabLost: {
            QEvent ungrab(QEvent::UngrabMouse);
            QCoreApplication::sendEvent(&form(), &ungrab);
            break;
        }
        }
    }

    // Carries out one entry of the table. The mouse events go to the form and not to a face, so
    // finding the control under the pointer or the holder of the capture is part of what is
    // tested.
    void perform(const Action &action)
    {
        switch (action.kind) {
        case Action::Press: QTest::mousePress(&form(), action.button, {}, point(action.where)); break;
        case Action::Release: QTest::mouseRelease(&form(), action.button, {}, point(action.where)); break;
        case Action::Move: QTest::mouseMove(&form(), point(action.where)); break;
        case Action::SecondPress: QTest::mouseDClick(&form(), action.button, {}, point(action.where)); break;
        case Action::CancelMode: cancel(action.cause); break;
        // EXPECT and not ASSERT, so the gesture goes on to its release and the final checks still
        // describe a completed gesture.
        case Action::Expect:
            EXPECT_EQ(form().captureControl(), control(action.capture));
            EXPECT_EQ(form().SpeedButton2->Visible(), action.answerFaceVisible);
            EXPECT_EQ(form().SpeedButton1->isDown(), action.exitFaceDown);
            break;
        }
    }
};

TEST_P(FaceGestureTest, StepsFacesCaptureAndExit)
{
    const Gesture &gesture = GetParam();
    // The empty point must hit neither a TControl nor a child widget, or a press there would not
    // be a press on the window itself. These checks guard the test's own points against a changed
    // layout.
    ASSERT_EQ(form().controlAt(emptyPoint(form())), nullptr);
    ASSERT_EQ(form().childAt(emptyPoint(form())), nullptr);
    ASSERT_FALSE(form().rect().contains(point(Where::Outside)));
    // The starting state is reached before the question number is read and before the spy is set
    // up, so the answers and clicks that lead there count neither as steps nor as events of the
    // gesture.
    reach(gesture.start);
    const int before = shownQuestionNo(form());
    const bool visibleBefore = form().SpeedButton2->Visible();
    EventSpy closes(&form());

    for (std::size_t i = 0; i < gesture.actions.size(); ++i) {
        // Adds the index of the action, counted from 0, to a failure message, since a gesture may
        // hold several Expect entries.
        SCOPED_TRACE("action " + std::to_string(i));
        perform(gesture.actions[i]);
    }

    // Read even after the exit face has closed the window, so the form object must outlive its
    // closing. RightClickWhileTheExitFaceIsHeld also sends it a release after that.
    EXPECT_EQ(shownQuestionNo(form()) - before, gesture.steps) << "starting at question " << before;
    EXPECT_EQ(form().SpeedButton2->Visible(), gesture.answerFaceVisible) << "before the gesture: " << visibleBefore;
    // Whatever the gesture was, no capture may be left over once its buttons are up.
    EXPECT_EQ(form().captureControl(), nullptr);
    // The count is exact: a second Close event would fail the test just as a missing one would.
    EXPECT_EQ(closes.count(QEvent::Close), gesture.programEnds ? 1 : 0);
    EXPECT_EQ(form().isVisible(), !gesture.programEnds);
    // Neither face is left pressed, so the answer face is never seen in its down look.
    for (const TSpeedButton *face : {form().SpeedButton1, form().SpeedButton2}) {
        EXPECT_FALSE(face->isDown()) << face->Name.toStdString();
        EXPECT_FALSE(face->isTracking()) << face->Name.toStdString();
    }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Situations, FaceGestureTest, testing::ValuesIn(gestures),
                         [](const testing::TestParamInfo<Gesture> &info) { return std::string(info.param.name); });

} // namespace
