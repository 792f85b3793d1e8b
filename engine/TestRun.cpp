#include "TestRun.h"

#include <algorithm>
#include <array>
#include <string>

using enum ControlId;

TestRun::TestRun(WindowOperations &window)
    : m_window(window)
{
}

void TestRun::StartTestRun()
{
    m_score = 0;
    m_questionNo = 1;
    writeQuestionNo();
    perform(QuestionScript::firstQuestion());
}

void TestRun::AnswerStep()
{
    ++m_questionNo;
    writeRunningScore();
    m_window.show(SpeedButton2);
    writeQuestionNo();
    if (const ScriptStep *step = QuestionScript::step(m_questionNo))
        perform(*step);
    // At the end the step has written the final score line, which must stay.
    if (m_questionNo != QuestionScript::EndStep)
        writeRunningScore();
    for (OptionId option : OptionId::all())
        m_window.clearChecked(option);
}

void TestRun::perform(const ScriptStep &step)
{
    for (const ScriptItem &item : step)
        perform(item);
}

void TestRun::perform(const ScriptItem &item)
{
    switch (item.action) {
    case ScriptAction::PutText:
        m_window.setText(Memo1, QuestionScript::question(m_questionNo).text);
        break;
    case ScriptAction::PutCaptions:
        putCaptions(item.options);
        break;
    case ScriptAction::Show:
        for (OptionId option : item.options)
            m_window.show(option);
        break;
    case ScriptAction::Hide:
        for (OptionId option : item.options)
            m_window.hide(option);
        break;
    case ScriptAction::Score:
        score(item.options);
        break;
    case ScriptAction::ScoreQuestion1:
        scoreQuestion1();
        break;
    case ScriptAction::StartFlicker:
        m_window.startFlicker();
        break;
    case ScriptAction::ScoreQuestion2:
        scoreQuestion2();
        break;
    case ScriptAction::EndTest:
        endTest();
        break;
    }
}

void TestRun::putCaptions(const std::vector<OptionId> &options)
{
    const Question &question = QuestionScript::question(m_questionNo);
    for (OptionId option : options)
        m_window.setCaption(option, question.captions[option.index()]);
}

// Scores the question that was on screen, in the order given or else rb1 to rb5; options
// without points are not even looked at.
void TestRun::score(const std::vector<OptionId> &order)
{
    const Question &question = QuestionScript::question(m_questionNo - 1);
    const auto scoreOption = [&](OptionId option) {
        if (const std::int32_t points = question.points[option.index()]; points != 0)
            addIfChecked(option, points);
    };
    if (order.empty())
        std::ranges::for_each(OptionId::all(), scoreOption);
    else
        std::ranges::for_each(order, scoreOption);
}

void TestRun::addIfChecked(OptionId option, std::int32_t points)
{
    if (m_window.isChecked(option))
        m_score += points;
}

// "3) Морда" earns its 2 as one point from the shared first test and one of its own.
void TestRun::scoreQuestion1()
{
    if (m_window.isChecked(rb1) || m_window.isChecked(rb3) || m_window.isChecked(rb2))
        m_score += 1;
    addIfChecked(rb3, 1);
    addIfChecked(rb4, 2);
    addIfChecked(rb5, 3);
}

// No answer counts as "1) Да".
void TestRun::scoreQuestion2()
{
    if (m_window.isChecked(rb2))
        m_window.stopFlickerForGood();
    else
        m_score += 1;
}

void TestRun::endTest()
{
    m_window.hide(Memo2);
    m_window.show(Gauge1);
    m_window.setGaugeProgress(m_score);
    m_window.setText(Memo1, std::string(QuestionScript::ClosingMessage));
    constexpr std::array<ShowableId, 6> hidden = {rb1, rb2, SpeedButton2, rb4, rb5, rb3};
    for (ShowableId control : hidden)
        m_window.hide(control);
    m_window.setText(Memo3, std::to_string(m_score) + std::string(QuestionScript::FinalScoreSuffix));
    m_window.show(Memo3);
}

void TestRun::writeQuestionNo()
{
    m_window.setText(Memo2, "Вопрос:" + std::to_string(m_questionNo));
}

void TestRun::writeRunningScore()
{
    m_window.setText(Memo3, std::to_string(m_score));
}
