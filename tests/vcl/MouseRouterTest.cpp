#include "FormTestSupport.h"
#include "HintWindow.h"
#include "TMemo.h"

#include <QApplication>
#include <QPointer>

#include <functional>

namespace {

using Message = RecordingControl::Message;

// Two painted controls exactly one over the other, as the faces lie, one beside them,
// and one partly under a text box.
class RouterForm : public TestForm
{
public:
    RecordingControl *lower = add(clRed, QRect(10, 10, 50, 50));
    RecordingControl *upper = add(clBlack, QRect(10, 10, 50, 50));
    RecordingControl *beside = add(clWhite, QRect(100, 10, 50, 50));
    RecordingControl *covered = add(clMaroon, QRect(170, 10, 50, 50));
    TMemo *memo = dynamic_cast<TMemo *>(InsertComponent(std::make_unique<TMemo>()));

    RouterForm()
    {
        setClientSize(300, 200);
        memo->SetBounds(200, 0, 100, 80);
    }

    // Hides the upper control at its press, as the answer face's handler does.
    void hideUpperOnPress()
    {
        upper->OnMouseDown = [this](TObject *, TMouseButton, TShiftState, int, int) { upper->setVisible(false); };
    }

private:
    RecordingControl *add(TColor color, QRect bounds)
    {
        return dynamic_cast<RecordingControl *>(InsertComponent(std::make_unique<RecordingControl>(color, bounds)));
    }
};

class MouseRouterTest : public testing::Test
{
protected:
    void SetUp() override { showAndActivate(form); }

    RouterForm form;
};

void expectMessage(const Message &message, Message::Kind kind, TMouseButton button, TShiftState shift, QPoint pos,
                   bool heldCapture)
{
    EXPECT_EQ(message.kind, kind);
    EXPECT_EQ(message.button, button);
    EXPECT_EQ(message.shift, shift);
    EXPECT_EQ(QPoint(message.x, message.y), pos);
    EXPECT_EQ(message.heldCapture, heldCapture);
}

TEST_F(MouseRouterTest, LeftPressTakesTheCaptureBeforeMouseDownAndTheReleaseFreesItBeforeMouseUp)
{
    QTest::mouseMove(&form, QPoint(120, 20));
    ASSERT_EQ(form.beside->moves.size(), 1u);
    EXPECT_EQ(QPoint(form.beside->moves[0].x, form.beside->moves[0].y), QPoint(20, 10));

    QTest::mousePress(&form, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 25));
    EXPECT_EQ(form.captureControl(), form.upper);
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 40));
    EXPECT_EQ(form.captureControl(), nullptr);

    ASSERT_EQ(form.upper->clicks.size(), 2u);
    expectMessage(form.upper->clicks[0], Message::Down, TMouseButton::mbLeft, ssShift | ssLeft, {10, 15}, true);
    expectMessage(form.upper->clicks[1], Message::Up, TMouseButton::mbLeft, ssShift, {20, 30}, false);
    EXPECT_TRUE(form.lower->clicks.empty()) << "the later control lies above";
}

TEST_F(MouseRouterTest, TheCaptureControlGetsEveryMessageHiddenAndOutsideTheWindow)
{
    form.hideUpperOnPress();
    QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_FALSE(form.upper->Visible());
    QTest::mouseMove(&form, QPoint(120, 20));
    QTest::mousePress(&form, Qt::RightButton, {}, QPoint(120, 20));
    QTest::mouseRelease(&form, Qt::RightButton, {}, QPoint(30, 30));
    EXPECT_EQ(form.captureControl(), form.upper) << "only a left release frees the capture";
    QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(-30, 250));

    ASSERT_EQ(form.upper->clicks.size(), 4u);
    expectMessage(form.upper->clicks[1], Message::Down, TMouseButton::mbRight, ssLeft | ssRight, {110, 10}, true);
    expectMessage(form.upper->clicks[2], Message::Up, TMouseButton::mbRight, ssLeft, {20, 20}, true);
    expectMessage(form.upper->clicks[3], Message::Up, TMouseButton::mbLeft, 0, {-40, 240}, false);
    ASSERT_FALSE(form.upper->moves.empty());
    EXPECT_EQ(QPoint(form.upper->moves.back().x, form.upper->moves.back().y), QPoint(110, 10));
    EXPECT_TRUE(form.lower->clicks.empty());
    EXPECT_TRUE(form.beside->clicks.empty());
    EXPECT_TRUE(form.beside->moves.empty());
}

TEST_F(MouseRouterTest, RightPressTakesNoCaptureAndItsReleaseGoesToTheControlUnderThePointer)
{
    form.hideUpperOnPress();
    QTest::mousePress(&form, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(form.captureControl(), nullptr);
    QTest::mouseRelease(&form, Qt::RightButton, {}, QPoint(20, 20));

    ASSERT_EQ(form.upper->clicks.size(), 1u);
    expectMessage(form.upper->clicks[0], Message::Down, TMouseButton::mbRight, ssRight, {10, 10}, false);
    ASSERT_EQ(form.lower->clicks.size(), 1u);
    expectMessage(form.lower->clicks[0], Message::Up, TMouseButton::mbRight, 0, {10, 10}, false);
}

TEST_F(MouseRouterTest, ReleaseOfAPressOnTheEmptyFormReachesAControlOnlyForRightAndMiddle)
{
    QTest::mousePress(&form, Qt::MiddleButton, {}, QPoint(80, 150));
    QTest::mouseRelease(&form, Qt::MiddleButton, {}, QPoint(20, 20));
    ASSERT_EQ(form.upper->clicks.size(), 1u);
    expectMessage(form.upper->clicks[0], Message::Up, TMouseButton::mbMiddle, 0, {10, 10}, false);

    // The form captures a left press for itself, as the platform's forms do.
    QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(80, 150));
    EXPECT_EQ(form.captureControl(), &form);
    QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(form.upper->clicks.size(), 1u);
    EXPECT_EQ(form.captureControl(), nullptr);
}

TEST_F(MouseRouterTest, SecondPressOfADoubleClickIsAPressWithTheDoubleClickMark)
{
    // What the window receives of a double click.
    QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseDClick(&form, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(20, 20));

    ASSERT_EQ(form.upper->clicks.size(), 4u);
    expectMessage(form.upper->clicks[0], Message::Down, TMouseButton::mbLeft, ssLeft, {10, 10}, true);
    expectMessage(form.upper->clicks[1], Message::Up, TMouseButton::mbLeft, 0, {10, 10}, false);
    expectMessage(form.upper->clicks[2], Message::Down, TMouseButton::mbLeft, ssLeft | ssDouble, {10, 10}, true);
    expectMessage(form.upper->clicks[3], Message::Up, TMouseButton::mbLeft, 0, {10, 10}, false);
}

TEST_F(MouseRouterTest, WindowedControlsLieAbovePaintedOnes)
{
    EXPECT_EQ(form.controlAt(QPoint(180, 20)), form.covered);
    EXPECT_EQ(form.controlAt(QPoint(210, 20)), nullptr);
    EXPECT_EQ(form.controlAt(QPoint(80, 150)), nullptr);
    QTest::mouseClick(form.memo, Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_TRUE(form.covered->clicks.empty());
    EXPECT_TRUE(form.memo->hasFocus());
}

struct CancelCase
{
    const char *name;
    std::function<void(TForm &)> cancel;
};

class MouseCancelModeTest : public MouseRouterTest, public testing::WithParamInterface<CancelCase>
{
};

TEST_P(MouseCancelModeTest, CaptureControlGetsALeftReleaseAtMinusOne)
{
    QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(20, 20));
    GetParam().cancel(form);
    EXPECT_EQ(form.captureControl(), nullptr);
    ASSERT_EQ(form.upper->clicks.size(), 2u);
    expectMessage(form.upper->clicks[1], Message::Up, TMouseButton::mbLeft, 0, {-1, -1}, false);
    QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(80, 150));
    EXPECT_EQ(form.upper->clicks.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, MouseCancelModeTest,
    testing::Values(CancelCase{"AnotherWindowActivated",
                               [](TForm &) {
                                   QWidget other;
                                   other.show();
                                   other.activateWindow();
                                   EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
                               }},
                    CancelCase{"GrabLost",
                               [](TForm &form) {
                                   QEvent ungrab(QEvent::UngrabMouse);
                                   QCoreApplication::sendEvent(&form, &ungrab);
                               }}),
    [](const testing::TestParamInfo<CancelCase> &info) { return std::string(info.param.name); });

TEST_F(MouseRouterTest, AnErrorInAHandlerGoesToTheApplicationAndTheLoopGoesOn)
{
    QStringList shown;
    Application->OnException = [&shown](const Exception &error) { shown << error.Message(); };
    form.upper->OnMouseDown = [](TObject *, TMouseButton, TShiftState, int, int) {
        throw EOutOfResources(QStringLiteral("Not enough timers available"));
    };
    QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(20, 20));
    Application->OnException = nullptr;

    EXPECT_EQ(shown, QStringList{"Not enough timers available"});
    ASSERT_EQ(form.upper->clicks.size(), 2u);
    EXPECT_EQ(form.upper->clicks[1].kind, Message::Up) << "the capture was taken before the handler ran";
}

TEST_F(MouseRouterTest, DestroyingAComponentLeavesNothingOfItBehind)
{
    form.beside->Name = QStringLiteral("beside");
    form.memo->Name = QStringLiteral("memo");
    QPointer<QWidget> memoWidget = form.memo;
    QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(120, 20));
    ASSERT_EQ(form.captureControl(), form.beside);

    form.destroyComponent(form.beside);
    form.destroyComponent(form.memo);
    EXPECT_EQ(form.captureControl(), nullptr);
    EXPECT_EQ(form.FindComponent(QStringLiteral("beside")), nullptr);
    EXPECT_EQ(form.FindComponent(QStringLiteral("memo")), nullptr);
    EXPECT_TRUE(memoWidget.isNull());
    EXPECT_EQ(form.Components().size(), 3u);
    EXPECT_EQ(form.controlAt(QPoint(120, 20)), nullptr);
    QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(120, 20));
}

const HintWindow *shownHintWindow()
{
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (const auto *hint = dynamic_cast<const HintWindow *>(widget); hint && hint->isVisible())
            return hint;
    }
    return nullptr;
}

TEST_F(MouseRouterTest, RestingOnAControlWithAHintShowsItUntilAPress)
{
    form.upper->Hint = QStringLiteral("Answer");
    form.upper->ShowHint = true;
    form.upper->ParentShowHint = false;
    QTest::mouseMove(&form, QPoint(20, 20));
    ASSERT_TRUE(waitFor([] { return shownHintWindow() != nullptr; }));
    EXPECT_EQ(shownHintWindow()->text(), "Answer");
    QTest::mousePress(&form, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(shownHintWindow(), nullptr);
    QTest::mouseRelease(&form, Qt::RightButton, {}, QPoint(20, 20));
}

} // namespace
