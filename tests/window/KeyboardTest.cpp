// The test taken with the keyboard: the keys that press the faces, Return on an option as
// the default button and in a text box as a line break, where the focus goes after an
// answer, and the focus rectangle on a face.
#include "FaceTestSupport.h"
#include "Form1Fixture.h"

#include <QApplication>
#include <QKeyEvent>

#include <initializer_list>
#include <span>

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
    EXPECT_EQ(form().testRun().QuestionNo(), 1) << "the answer comes with the release";
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(&form(), &repeat);
    QTest::keyRelease(&form(), Qt::Key_Space);
    EXPECT_EQ(form().testRun().QuestionNo(), 2);
    EXPECT_EQ(form().testRun().Score(), 2) << "\"3) Морда\" scores 2";
    EXPECT_TRUE(form().SpeedButton2->Visible());
    EXPECT_EQ(QApplication::focusWidget(), form().Memo1) << "the focus on the new question";

    tabTo(form(), form().SpeedButton2);
    QTest::keyClick(&form(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(form().testRun().QuestionNo(), 3) << "Enter presses it too";
}

TEST_F(KeyboardTest, ReturnOnAnOptionPressesTheAnswerFace)
{
    form().rb2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form().rb2, Qt::Key_Space);
    ASSERT_TRUE(form().rb2->Checked());
    QTest::keyClick(form().rb2, Qt::Key_Return);
    EXPECT_EQ(form().testRun().QuestionNo(), 2);
    EXPECT_EQ(form().testRun().Score(), 1) << "\"2) Прозрачность\" scores 1";
    EXPECT_EQ(QApplication::focusWidget(), form().Memo1) << "the focus on the new question";

    form().rb1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form().rb1, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(form().testRun().QuestionNo(), 3) << "Enter on an option not chosen answers too";
    EXPECT_EQ(form().testRun().Score(), 2) << "question 2 left open adds its 1";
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

TEST_F(KeyboardTest, NoReturnPressesTheExitFace)
{
    for (const Situation &situation : std::span(situations).subspan(1)) {
        SCOPED_TRACE(situation.name);
        TearDown();
        SetUp();
        situation.bringAbout(form());
        ASSERT_TRUE(form().isShowing(form().SpeedButton1));
        const int questionNo = form().testRun().QuestionNo();
        for (TWinControl *control : std::initializer_list<TWinControl *>{form().rb1, form().rb3, form().Memo1,
                                                                         form().Memo2, form().Memo3}) {
            QWidget *widget = control->widget();
            if (!widget->isVisible())
                continue;
            widget->setFocus(Qt::TabFocusReason);
            QTest::keyClick(widget, Qt::Key_Return);
            QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_TRUE(form().isVisible()) << control->Name.toStdString();
            EXPECT_EQ(form().testRun().QuestionNo(), questionNo) << control->Name.toStdString();
        }
        releaseTheMouse(form());
    }
}

// Return and Enter in a text box are the box's own keys, whatever shows and whatever holds
// the mouse.
TEST_F(KeyboardTest, ReturnInATextBoxBreaksTheLine)
{
    for (const Situation &situation : situations) {
        SCOPED_TRACE(situation.name);
        TearDown();
        SetUp();
        situation.bringAbout(form());
        const int questionNo = form().testRun().QuestionNo();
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
            EXPECT_TRUE(form().isVisible()) << memo->Name.toStdString();
            EXPECT_EQ(form().testRun().QuestionNo(), questionNo) << memo->Name.toStdString();
            EXPECT_EQ(QApplication::focusWidget(), memo);
        }
        releaseTheMouse(form());
    }
}

TEST_F(KeyboardTest, AMouseAnswerLeavesTheFocusWhereItWas)
{
    form().rb1->setFocus(Qt::MouseFocusReason);
    answer(form());
    EXPECT_EQ(form().testRun().QuestionNo(), 2);
    EXPECT_EQ(QApplication::focusWidget(), form().rb1);
}

TEST_F(KeyboardTest, AnOptionHiddenWithTheFocusPassesItToATextBoxNotToAFace)
{
    answerUntil(form(), 34);
    form().rb2->setFocus(Qt::MouseFocusReason);
    answer(form());
    ASSERT_EQ(form().testRun().QuestionNo(), 35);
    EXPECT_NE(dynamic_cast<TMemo *>(QApplication::focusWidget()), nullptr);
    EXPECT_EQ(form().focusedPaintedControl(), nullptr) << "a mouse user sees no focus rectangle";
}

TEST_F(KeyboardTest, AtTheEndTheFocusGoesToTheScore)
{
    answerUntil(form(), 34);
    tabTo(form(), form().SpeedButton2);
    QTest::keyClick(&form(), Qt::Key_Space);
    EXPECT_EQ(form().testRun().QuestionNo(), 35);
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
