#pragma once

#include "QuestionScript.h"
#include "WindowOperations.h"

#include <cstdint>

// The one test run of a program run: the question on screen and the score, changed only
// through the window operations. An operation that throws leaves the rest of its step undone;
// what was reached stays and the next answer step goes on from there.
class TestRun
{
public:
    explicit TestRun(WindowOperations &window);

    void StartTestRun();
    // One release of the answer face.
    void AnswerStep();

    std::int32_t QuestionNo() const { return m_questionNo; }
    std::int32_t Score() const { return m_score; }

private:
    void perform(const ScriptStep &step);
    void perform(const ScriptItem &item);
    void putCaptions(const std::vector<OptionId> &options);
    void score(const std::vector<OptionId> &order);
    void addIfChecked(OptionId option, std::int32_t points);
    void scoreQuestion1();
    void scoreQuestion2();
    void endTest();
    void writeQuestionNo();
    void writeRunningScore();

    WindowOperations &m_window;
    std::int32_t m_questionNo = 0;
    std::int32_t m_score = 0;
};
