// The test taken with the keyboard: the keys that press the faces, Return on an option as
// the default button and in a text box as a line break, where the focus goes after an
// answer, and the focus rectangle on a face.
#include "FaceTestSupport.h"
#include "Form1Fixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QKeyEvent>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace {

using KeyboardTest = Form1Fixture;

void tabTo(TForm1 &form, TControl *stop)
{
    for (int i = 0; i < 12 && form.focusOrder().current() != stop; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(form.focusOrder().current(), stop);
}

QImage facesPicture(TForm1 &form)
{
    return form.grab(facesRect(form)).toImage();
}

TEST_F(KeyboardTest, SpaceOnTheFocusedFaceIsAPressThenARelease)
{
    form().rb3->setChecked(true);
    tabTo(form(), form().SpeedButton2);

    QTest::keyPress(&form(), Qt::Key_Space);
    EXPECT_FALSE(form().SpeedButton2->Visible()) << "pressed, the answer face is hidden";
    EXPECT_EQ(shownQuestionNo(form()), 1) << "the answer comes with the release";
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(&form(), &repeat);
    QTest::keyRelease(&form(), Qt::Key_Space);
    EXPECT_EQ(shownQuestionNo(form()), 2);
    EXPECT_EQ(shownScore(form()), 2) << "\"3) Морда\" scores 2";
    EXPECT_TRUE(form().SpeedButton2->Visible());
    EXPECT_EQ(QApplication::focusWidget(), form().Memo1) << "the focus on the new question";

    tabTo(form(), form().SpeedButton2);
    QTest::keyClick(&form(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(shownQuestionNo(form()), 3) << "Enter presses it too";
}

// As a push button's press ends without a click when the focus leaves it, Space held on the
// answer face answers nothing once the focus has gone: the face shows again, the question
// stays, and the next press and release answer it.
TEST_F(KeyboardTest, TheFocusLeavingTheFaceWhileSpaceHoldsItAnswersNothing)
{
    struct Leaving
    {
        const char *name;
        std::function<void(TForm1 &)> leave;
    };
    const Leaving leavings[] = {
        {"Tab", [](TForm1 &form) { QTest::keyClick(&form, Qt::Key_Tab); }},
        {"Shift+Tab", [](TForm1 &form) { QTest::keyClick(&form, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"another window activated", [](TForm1 &form) {
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(&form, &deactivate);
         }},
    };
    for (const Leaving &leaving : leavings) {
        SCOPED_TRACE(leaving.name);
        const int question = shownQuestionNo(form());
        tabTo(form(), form().SpeedButton2);
        QTest::keyPress(&form(), Qt::Key_Space);
        ASSERT_FALSE(form().SpeedButton2->Visible());
        leaving.leave(form());
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(shownQuestionNo(form()), question) << "no answer";
        EXPECT_TRUE(form().SpeedButton2->Visible()) << "the face is back";
        EXPECT_FALSE(form().SpeedButton2->isDown());

        tabTo(form(), form().SpeedButton2);
        QTest::keyClick(&form(), Qt::Key_Space);
        EXPECT_EQ(shownQuestionNo(form()), question + 1) << "the next press and release answer";
    }
}

// A key held down with the X server's auto-repeat comes as a release and a press for each
// repeat, both marked as repeats; only the real release answers.
TEST_F(KeyboardTest, HoldingSpaceWithTheServersRepeatAnswersOnceAtTheRealRelease)
{
    tabTo(form(), form().SpeedButton2);
    QTest::keyPress(&form(), Qt::Key_Space);
    for (int repeat = 0; repeat < 3; ++repeat) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(&form(), &release);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(&form(), &press);
        EXPECT_EQ(shownQuestionNo(form()), 1) << "repeat " << repeat;
        EXPECT_FALSE(form().SpeedButton2->Visible()) << "still held, repeat " << repeat;
    }
    QTest::keyRelease(&form(), Qt::Key_Space);
    EXPECT_EQ(shownQuestionNo(form()), 2);
    EXPECT_TRUE(form().SpeedButton2->Visible());
}

TEST_F(KeyboardTest, ReturnOnAnOptionPressesTheAnswerFace)
{
    form().rb2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form().rb2, Qt::Key_Space);
    ASSERT_TRUE(form().rb2->Checked());
    QTest::keyClick(form().rb2, Qt::Key_Return);
    EXPECT_EQ(shownQuestionNo(form()), 2);
    EXPECT_EQ(shownScore(form()), 1) << "\"2) Прозрачность\" scores 1";
    EXPECT_EQ(QApplication::focusWidget(), form().Memo1) << "the focus on the new question";

    form().rb1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form().rb1, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(shownQuestionNo(form()), 3) << "Enter on an option not chosen answers too";
    EXPECT_EQ(shownScore(form()), 2) << "question 2 left open adds its 1";
}

struct Situation
{
    const char *name;
    void (*bringAbout)(TForm1 &form);
};

// The exit face shows in all but the first.
const Situation situations[] = {
    {"with the answer face showing", [](TForm1 &) {}},
    {"with the mouse holding the answer face",
     [](TForm1 &form) { QTest::mousePress(&form, Qt::LeftButton, {}, faceCentre(form)); }},
    {"after a right click on the answer face",
     [](TForm1 &form) { QTest::mouseClick(&form, Qt::RightButton, {}, faceCentre(form)); }},
    {"on the final screen", [](TForm1 &form) { answerUntil(form, 35); }},
};

void releaseTheMouse(TForm1 &form)
{
    if (form.captureControl())
        QTest::mouseRelease(&form, Qt::LeftButton, {}, emptyPoint(form));
}

// Return on an option presses only the answer face; where it does not show, nothing.
TEST_F(KeyboardTest, NoReturnPressesTheExitFace)
{
    for (const Situation &situation : std::span(situations).subspan(1)) {
        SCOPED_TRACE(situation.name);
        TearDown();
        SetUp();
        situation.bringAbout(form());
        ASSERT_TRUE(form().isShowing(form().SpeedButton1));
        const int questionNo = shownQuestionNo(form());
        // The options first: the text boxes take the keys as line breaks, the number's box too.
        for (TWinControl *control : std::initializer_list<TWinControl *>{form().rb1, form().rb3, form().Memo1,
                                                                         form().Memo2, form().Memo3}) {
            QWidget *widget = control->widget();
            if (!widget->isVisible())
                continue;
            widget->setFocus(Qt::TabFocusReason);
            QTest::keyClick(widget, Qt::Key_Return);
            QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_TRUE(form().isVisible()) << control->Name.toStdString();
            if (dynamic_cast<TRadioButton *>(control)) {
                EXPECT_EQ(shownQuestionNo(form()), questionNo) << control->Name.toStdString();
            }
        }
        releaseTheMouse(form());
    }
}

// Return and Enter in a text box are the box's own keys, whatever shows and whatever holds
// the mouse; the question on screen stays.
TEST_F(KeyboardTest, ReturnInATextBoxBreaksTheLine)
{
    for (const Situation &situation : situations) {
        SCOPED_TRACE(situation.name);
        TearDown();
        SetUp();
        situation.bringAbout(form());
        const QString question = form().Memo1->Text();
        for (TMemo *memo : {form().Memo1, form().Memo2, form().Memo3}) {
            if (!memo->isVisible())
                continue;
            memo->setFocus(Qt::MouseFocusReason);
            memo->moveCursor(QTextCursor::End);
            const QString before = memo->Text();
            QTest::keyClicks(memo, QStringLiteral("a"));
            QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClick(memo, Qt::Key_Enter, Qt::KeypadModifier);
            QTest::keyClicks(memo, QStringLiteral("b"));
            EXPECT_EQ(memo->Text(), before + QStringLiteral("a\n\nb")) << memo->Name.toStdString();
            EXPECT_EQ(form().Memo1->Text(), question + QStringLiteral("a\n\nb")) << memo->Name.toStdString();
            EXPECT_TRUE(form().isVisible()) << memo->Name.toStdString();
            EXPECT_EQ(QApplication::focusWidget(), memo);
        }
        releaseTheMouse(form());
    }
}

// Ctrl+Q closes the window as the close box does, wherever the focus is and whatever holds
// the mouse; it writes nothing into a text box, while Q alone is the box's letter.
TEST_F(KeyboardTest, CtrlQClosesTheWindowFromEveryControl)
{
    for (const Situation &situation : situations) {
        for (const char *focus : {"Memo1", "Memo3", "rb1", "the face"}) {
            SCOPED_TRACE(std::string(situation.name) + ", focus on " + focus);
            TearDown();
            SetUp();
            situation.bringAbout(form());
            QWidget *target = &form();
            if (std::string_view(focus) == "the face") {
                releaseTheMouse(form());
                tabTo(form(), form().isShowing(form().SpeedButton2) ? form().SpeedButton2 : form().SpeedButton1);
            } else if (auto *control = dynamic_cast<TWinControl *>(form().FindComponent(QLatin1String(focus)));
                       control && control->widget()->isVisible()) {
                target = control->widget();
                target->setFocus(Qt::TabFocusReason);
            } else {
                continue;
            }
            auto *memo = dynamic_cast<TMemo *>(target);
            if (memo) {
                QTest::keyClick(memo, Qt::Key_Q);
                EXPECT_TRUE(form().isVisible()) << "Q alone is a letter";
            }
            QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
            EXPECT_FALSE(form().isVisible());
            // Held, the answer face answers as the window goes, which puts the next question up.
            if (memo) {
                EXPECT_LE(memo->Text().count(QLatin1Char('q')), 1) << "Ctrl+Q writes nothing";
            }
        }
    }
}

struct EarlierAnswer
{
    const char *name;
    std::function<void(TForm1 &)> give;
};

void PrintTo(const EarlierAnswer &earlier, std::ostream *os)
{
    *os << earlier.name;
}

class MouseAnswerFocusTest : public KeyboardTest, public testing::WithParamInterface<EarlierAnswer>
{
};

// Whatever answered before, a mouse answer leaves the focus where the mouse put it.
TEST_P(MouseAnswerFocusTest, AMouseAnswerLeavesTheFocusWhereItWas)
{
    GetParam().give(form());
    ASSERT_EQ(shownQuestionNo(form()), 2);
    for (TRadioButton *option : {form().rb1, form().rb2}) {
        const int before = shownQuestionNo(form());
        option->setFocus(Qt::MouseFocusReason);
        answer(form());
        ASSERT_EQ(shownQuestionNo(form()), before + 1);
        EXPECT_EQ(QApplication::focusWidget(), option) << "at question " << before;
    }
}

INSTANTIATE_TEST_SUITE_P(
    After, MouseAnswerFocusTest,
    testing::Values(EarlierAnswer{"TheMouse", [](TForm1 &form) { answer(form); }},
                    EarlierAnswer{"SpaceOnTheFace",
                                  [](TForm1 &form) {
                                      tabTo(form, form.SpeedButton2);
                                      QTest::keyClick(&form, Qt::Key_Space);
                                  }},
                    EarlierAnswer{"EnterOnTheFace",
                                  [](TForm1 &form) {
                                      tabTo(form, form.SpeedButton2);
                                      QTest::keyClick(&form, Qt::Key_Enter, Qt::KeypadModifier);
                                  }},
                    EarlierAnswer{"AssistiveTechnology",
                                  [](TForm1 &form) {
                                      QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&form)->child(0);
                                      ASSERT_NE(face, nullptr);
                                      ASSERT_NE(face->actionInterface(), nullptr);
                                      face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                                  }}),
    [](const testing::TestParamInfo<EarlierAnswer> &info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, AnOptionHiddenWithTheFocusPassesItToATextBoxNotToAFace)
{
    answerUntil(form(), 34);
    form().rb2->setFocus(Qt::MouseFocusReason);
    answer(form());
    ASSERT_EQ(shownQuestionNo(form()), 35);
    EXPECT_NE(dynamic_cast<TMemo *>(QApplication::focusWidget()), nullptr);
    EXPECT_EQ(form().focusedPaintedControl(), nullptr) << "a mouse user sees no focus rectangle";
}

TEST_F(KeyboardTest, AtTheEndTheFocusGoesToTheScore)
{
    answerUntil(form(), 34);
    tabTo(form(), form().SpeedButton2);
    QTest::keyClick(&form(), Qt::Key_Space);
    EXPECT_EQ(shownQuestionNo(form()), 35);
    EXPECT_EQ(QApplication::focusWidget(), form().Memo3);
    tabTo(form(), form().SpeedButton1);
    QTest::keyClick(&form(), Qt::Key_Space);
    EXPECT_FALSE(form().isVisible()) << "Space on the exit face leaves";
}

TEST_F(KeyboardTest, OnlyAFocusedFaceShowsTheFocusRectangle)
{
    const QImage unfocused = facesPicture(form());
    tabTo(form(), form().SpeedButton2);
    const QImage focused = facesPicture(form());
    EXPECT_NE(focused, unfocused);
    // The rectangle lies inside the face's frame, clear of its edges.
    const QRect inner = QRect(QPoint(0, 0), facesRect(form()).size()).adjusted(3, 3, -3, -3);
    EXPECT_NE(focused.copy(inner), unfocused.copy(inner));
    EXPECT_EQ(focused.copy(0, 0, focused.width(), 2), unfocused.copy(0, 0, unfocused.width(), 2));

    QTest::keyClick(&form(), Qt::Key_Tab);
    EXPECT_EQ(facesPicture(form()), unfocused) << "gone with the focus";
}

} // namespace
