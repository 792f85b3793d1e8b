#pragma once

#include "WindowOperations.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One question as the window shows it. Options the question does not have keep an empty
// caption and no points; an option scores only if it has points.
struct Question
{
    std::string text;
    std::array<std::string, 5> captions;
    std::array<std::int32_t, 5> points;
};

// The pieces a step is made of, each one window change or one scoring.
enum class ScriptAction {
    PutText,        // Memo1 gets the new question's text
    PutCaptions,    // the new question's captions go onto the options named, in that order
    Show,           // the options named, in that order
    Hide,
    Score,          // the question that was on screen; options named: the order they are tested in
    ScoreQuestion1, // its own rule: the first three options share one point
    StartFlicker,
    ScoreQuestion2, // "2) Нет" stops the flicker for good, anything else adds 1
    EndTest,
};

struct ScriptItem
{
    ScriptAction action;
    std::vector<OptionId> options = {};
};

using ScriptStep = std::vector<ScriptItem>;

namespace QuestionScript {

inline constexpr std::int32_t QuestionCount = 34;
inline constexpr std::int32_t EndStep = QuestionCount + 1;
inline constexpr std::string_view ClosingMessage =
    "Тест окончен! Шкала маньячества показывает на сколько процентов ты маньяк.";
inline constexpr std::string_view FinalScoreSuffix = " баллов из 110";

// no from 1 to QuestionCount.
const Question &question(std::int32_t no);
// Puts up question 1 at the start of the test run.
const ScriptStep &firstQuestion();
// The step that runs once QuestionNo has become no, or nullptr when no step belongs to it.
const ScriptStep *step(std::int32_t no);

} // namespace QuestionScript
