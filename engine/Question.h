#pragma once

#include "WindowControls.h"

#include <cstdint>
#include <string>
#include <vector>

// An answer option as its question shows it: the caption, the option's number included,
// and the points it adds when chosen.
struct AnswerOption
{
    std::string caption;
    std::int32_t points = 0;
};

// The pieces of the step that puts a question up, each one window change, or the scoring of
// the question that was on screen before.
enum class StepAction {
    ScorePrevious,
    StartFlicker,
    PutText,     // Memo1 gets the question's text
    PutCaptions, // its captions go onto the options named, in that order
    Show,        // the options named, in that order
    Hide,
};

struct StepItem
{
    StepAction action;
    std::vector<OptionId> options = {};
};

enum class Scoring {
    // Each option with points adds them when checked, tested in the scoring order.
    ByPoints,
    // rb1, rb3 and rb2, tested in that order up to the first one checked, share rb1's points;
    // then rb3, rb4 and rb5 each add what is left of theirs.
    FirstPointsShared,
    // rb2 stops the flicker for good; any other answer, none included, adds rb1's points.
    SecondStopsFlicker,
};

// One question: what it shows, what each option scores, and the step that puts it up. The
// step of question 1 is the start of the test run; that of question N the answer step that
// makes QuestionNo N, which also scores question N - 1 where ScorePrevious stands.
struct Question
{
    std::string text;
    // rb1 first; the options after them are hidden while the question is on screen.
    std::vector<AnswerOption> options;
    std::vector<StepItem> step;
    Scoring scoring = Scoring::ByPoints;
    // Where ByPoints tests the options in another order than rb1 to rb5.
    std::vector<OptionId> scoringOrder = {};

    const std::string &caption(OptionId option) const;
    // 0 for an option the question does not have.
    std::int32_t points(OptionId option) const;
    std::int32_t mostPoints() const;
};
