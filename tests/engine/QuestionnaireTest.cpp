// The test run reads everything of its questionnaire from the value it is given: another
// language, other questions and other points need no change of code.
#include "RecordingWindow.h"
#include "TestRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enum ControlId;
using enum StepAction;

Questionnaire knives()
{
    return {
        {
            {"Do you like knives ?",
             {{"1) Yes", 2}, {"2) No", 0}, {"3) Only sharp ones", 5}},
             {{PutText}, {PutCaptions, {rb1, rb2, rb3}}, {Hide, {rb4, rb5}}}},
            {"Are you calm ?",
             {{"1) Yes", 0}, {"2) No", 3}},
             {{ScorePrevious}, {PutText}, {PutCaptions, {rb1, rb2}}, {Hide, {rb3}}}},
        },
        {
            .title = "Knife meter",
            .questionNoPrefix = "Question ",
            .scoreOutOf = " points out of ",
            .closingMessage = "Test over.",
            .exitFaceName = "Leave",
            .answerFaceName = "Answer",
            .gaugeName = "Knife meter",
        },
    };
}

const std::vector<std::string> clearing = {"clearChecked rb1", "clearChecked rb2", "clearChecked rb3",
                                           "clearChecked rb4", "clearChecked rb5"};

std::vector<std::string> followedByClearing(std::vector<std::string> lines)
{
    lines.insert(lines.end(), clearing.begin(), clearing.end());
    return lines;
}

TEST(QuestionnaireTest, anotherQuestionnaireRunsWithItsOwnTextsLengthAndMaximum)
{
    const Questionnaire questionnaire = knives();
    RecordingWindow window;
    TestRun run{window, questionnaire};

    run.StartTestRun();
    EXPECT_EQ(window.takeOperations(),
              (std::vector<std::string>{"setText Memo2 \"Question 1\"", "setText Memo1 \"Do you like knives ?\"",
                                        "setCaption rb1 \"1) Yes\"", "setCaption rb2 \"2) No\"",
                                        "setCaption rb3 \"3) Only sharp ones\"", "hide rb4", "hide rb5"}));

    window.choose(OptionId(rb3));
    run.AnswerStep();
    EXPECT_EQ(window.takeOperations(),
              followedByClearing({"setText Memo3 \"0\"", "show SpeedButton2", "setText Memo2 \"Question 2\"",
                                  "isChecked rb1", "isChecked rb3", "setText Memo1 \"Are you calm ?\"",
                                  "setCaption rb1 \"1) Yes\"", "setCaption rb2 \"2) No\"", "hide rb3",
                                  "setText Memo3 \"5\""}));

    window.choose(OptionId(rb2));
    run.AnswerStep();
    EXPECT_EQ(window.takeOperations(),
              followedByClearing({"setText Memo3 \"5\"", "show SpeedButton2", "setText Memo2 \"Question 3\"",
                                  "isChecked rb2", "hide Memo2", "show Gauge1", "setGaugeProgress 8",
                                  "setText Memo1 \"Test over.\"", "hide rb1", "hide rb2", "hide SpeedButton2",
                                  "hide rb4", "hide rb5", "hide rb3", "setText Memo3 \"8 points out of 8\"",
                                  "show Memo3"}));
    EXPECT_EQ(run.QuestionNo(), 3);
    EXPECT_EQ(run.Score(), 8);
}

// Each question adds the points of its highest option, wherever that option stands.
TEST(QuestionnaireTest, maximumIsWhatTheHighestOptionOfEveryQuestionAddsUpTo)
{
    Questionnaire questionnaire = knives();
    EXPECT_EQ(questionnaire.maximumScore(), 5 + 3);

    questionnaire.questions[0].options[0].points = 7;
    questionnaire.questions.push_back({"Zero ?", {{"1) Yes", 0}, {"2) No", 0}}, {}});
    EXPECT_EQ(questionnaire.maximumScore(), 7 + 3);
    EXPECT_EQ(questionnaire.endStep(), 4);
}

} // namespace
