// A whole test run by mouse: 34 answers, some options chosen, the final screen, and out by
// the exit face, with the event loop ending as the program's does.
#include "FaceTestSupport.h"
#include "Form1Fixture.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <map>
#include <memory>
#include <string>

namespace {

// An application object of its own, whose main form is the test window, as the program
// creates it: closing that form ends the event loop.
class FaceJourneyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = Application;
        m_application = std::make_unique<TApplication>();
        m_application->CreateForm(Form1);
        ASSERT_EQ(m_application->MainForm(), Form1);
        Form1->show();
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    }

    void TearDown() override
    {
        Form1 = nullptr;
        m_application.reset();
        Application = m_previous;
    }

    TForm1 &form() { return *Form1; }

    // The event loop until it ends: 0 when the main form has closed, 1 should it still run
    // after the bound.
    static int runEventLoop()
    {
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        bound.start(5000);
        return QApplication::exec();
    }

private:
    TApplication *m_previous = nullptr;
    std::unique_ptr<TApplication> m_application;
};

// A click on the option's mark, where a user clicks.
void choose(TRadioButton *option)
{
    QStyleOptionButton style;
    style.initFrom(option);
    const QRect mark = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option);
    QTest::mouseClick(option, Qt::LeftButton, {}, mark.center());
}

TEST_F(FaceJourneyTest, ThirtyFourAnswersThenOutByTheExitFace)
{
    // Question: the option chosen. "3) Морда" 2, "2) Нет" 0 (the flicker stops), "5) Постоянно
    // и чрезвычайно жестоко" 5, "5) А зачем с ними справляться? " 6, "1) Да" 2 (tested last at
    // step 31), "2) Нет" 2: 17 in all; every other question is left without a choice.
    const std::map<int, TRadioButton *> choices = {
        {1, form().rb3}, {2, form().rb2}, {4, form().rb5}, {29, form().rb5}, {31, form().rb1}, {34, form().rb2},
    };
    for (int question = 1; question <= 34; ++question) {
        SCOPED_TRACE("question " + std::to_string(question));
        ASSERT_EQ(shownQuestionNo(form()), question);
        ASSERT_TRUE(form().SpeedButton2->Visible());
        if (const auto chosen = choices.find(question); chosen != choices.end()) {
            choose(chosen->second);
            ASSERT_TRUE(chosen->second->Checked()) << chosen->second->Name.toStdString();
        }
        answer(form());
    }

    EXPECT_EQ(shownQuestionNo(form()), 35);
    EXPECT_EQ(shownScore(form()), 17);
    EXPECT_EQ(form().Memo3->Text(), QStringLiteral("17 баллов из 110"));
    EXPECT_TRUE(form().Memo3->Visible());
    EXPECT_TRUE(form().Gauge1->Visible());
    EXPECT_EQ(form().Gauge1->Progress(), 17);
    EXPECT_FALSE(form().Memo2->Visible());
    for (const TRadioButton *option : {form().rb1, form().rb2, form().rb3, form().rb4, form().rb5})
        EXPECT_FALSE(option->Visible()) << option->Name.toStdString();
    EXPECT_EQ(form().Timer1, nullptr);
    EXPECT_EQ(form().Color(), clMaroon);
    ASSERT_FALSE(form().SpeedButton2->Visible());

    // The exit face now lies uncovered; its click ends the program once control is back in
    // the event loop.
    QTest::mouseClick(&form(), Qt::LeftButton, {}, faceCentre(form()));
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_EQ(shownQuestionNo(form()), 35);
}

} // namespace
