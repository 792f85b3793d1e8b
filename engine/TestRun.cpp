#include "TestRun.h"

#include <algorithm>
#include <array>
#include <string>

using enum ControlId;

TestRun::TestRun(WindowOperations &window, const Questionnaire &questionnaire)
    : m_window(window)
    , m_questionnaire(questionnaire)
{
}

void TestRun::StartTestRun()
{
    m_score = 0;
    m_questionNo = 1;
    writeQuestionNo();
    perform(m_questionnaire.question(1).step);
}

void TestRun::AnswerStep()
{
    ++m_questionNo;
    writeRunningScore();
    m_window.show(SpeedButton2);
    writeQuestionNo();
    if (m_questionNo >= 2 && m_questionNo <= m_questionnaire.questionCount())
        perform(m_questionnaire.question(m_questionNo).step);
    else if (m_questionNo == m_questionnaire.endStep())
        endTest();
    // At the end the step has written the final score line, which must stay.
    if (m_questionNo != m_questionnaire.endStep())
        writeRunningScore();
    for (OptionId option : OptionId::all())
        m_window.clearChecked(option);
}

void TestRun::perform(const std::vector<StepItem> &step)
{
    for (const StepItem &item : step)
        perform(item);
}

// A piece of the step that puts up the question now numbered QuestionNo.
void TestRun::perform(const StepItem &item)
{
    const Question &question = m_questionnaire.question(m_questionNo);
    switch (item.action) {
    case StepAction::ScorePrevious:
        score(m_questionnaire.question(m_questionNo - 1));
        break;
    case StepAction::StartFlicker:
        m_window.startFlicker();
        break;
    case StepAction::PutText:
        m_window.setText(Memo1, question.text);
        break;
    case StepAction::PutCaptions:
        for (OptionId option : item.options)
            m_window.setCaption(option, question.caption(option));
        break;
    case StepAction::Show:
        for (OptionId option : item.options)
            m_window.show(option);
        break;
    case StepAction::Hide:
        for (OptionId option : item.options)
            m_window.hide(option);
        break;
    }
}

void TestRun::score(const Question &question)
{
    switch (question.scoring) {
    case Scoring::ByPoints:
        scoreByPoints(question);
        break;
    case Scoring::FirstPointsShared:
        scoreSharingFirstPoints(question);
        break;
    case Scoring::SecondStopsFlicker:
        scoreStoppingFlicker(question);
        break;
    }
}

// Options without points are not even looked at.
void TestRun::scoreByPoints(const Question &question)
{
    const auto scoreOption = [&](OptionId option) {
        if (const std::int32_t points = question.points(option); points != 0)
            addIfChecked(option, points);
    };
    if (question.scoringOrder.empty())
        std::ranges::for_each(OptionId::all(), scoreOption);
    else
        std::ranges::for_each(question.scoringOrder, scoreOption);
}

// "3) Морда" earns its 2 as the shared point of the first test and one of its own.
void TestRun::scoreSharingFirstPoints(const Question &question)
{
    const std::int32_t shared = question.points(rb1);
    if (m_window.isChecked(rb1) || m_window.isChecked(rb3) || m_window.isChecked(rb2))
        m_score += shared;
    addIfChecked(rb3, question.points(rb3) - shared);
    addIfChecked(rb4, question.points(rb4));
    addIfChecked(rb5, question.points(rb5));
}

// No answer counts as "1) Да".
void TestRun::scoreStoppingFlicker(const Question &question)
{
    if (m_window.isChecked(rb2))
        m_window.stopFlickerForGood();
    else
        m_score += question.points(rb1);
}

void TestRun::addIfChecked(OptionId option, std::int32_t points)
{
    if (m_window.isChecked(option))
        m_score += points;
}

// Scores the last question, then shows the result in place of the questions.
void TestRun::endTest()
{
    const WindowTexts &texts = m_questionnaire.texts;
    score(m_questionnaire.question(m_questionnaire.questionCount()));
    m_window.hide(Memo2);
    m_window.show(Gauge1);
    m_window.setGaugeProgress(m_score);
    m_window.setText(Memo1, texts.closingMessage);
    constexpr std::array<ShowableId, 6> hidden = {rb1, rb2, SpeedButton2, rb4, rb5, rb3};
    for (ShowableId control : hidden)
        m_window.hide(control);
    m_window.setText(Memo3, std::to_string(m_score) + texts.scoreOutOf
                                + std::to_string(m_questionnaire.maximumScore()));
    m_window.show(Memo3);
}

void TestRun::writeQuestionNo()
{
    m_window.setText(Memo2, m_questionnaire.texts.questionNoPrefix + std::to_string(m_questionNo));
}

void TestRun::writeRunningScore()
{
    m_window.setText(Memo3, std::to_string(m_score));
}
