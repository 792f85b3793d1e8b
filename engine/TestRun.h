#pragma once

#include "Questionnaire.h"
#include "WindowOperations.h"

#include <cstdint>

// The one test run of a program run: the question on screen and the score, changed only
// through the window operations. An operation that throws leaves the rest of its step undone;
// what was reached stays and the next answer step goes on from there.
class TestRun
{
public:
    TestRun(WindowOperations &window, const Questionnaire &questionnaire);

    void StartTestRun();
    // One release of the answer face.
    void AnswerStep();

    std::int32_t QuestionNo() const { return m_questionNo; }
    std::int32_t Score() const { return m_score; }

private:
    void perform(const std::vector<StepItem> &step);
    void perform(const StepItem &item);
    void score(const Question &question);
    void scoreByPoints(const Question &question);
    void scoreSharingFirstPoints(const Question &question);
    void scoreStoppingFlicker(const Question &question);
    void addIfChecked(OptionId option, std::int32_t points);
    void endTest();
    void writeQuestionNo();
    void writeRunningScore();

    WindowOperations &m_window;
    const Questionnaire &m_questionnaire;
    std::int32_t m_questionNo = 0;
    std::int32_t m_score = 0;
};
