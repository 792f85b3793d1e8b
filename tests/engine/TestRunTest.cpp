#include "RecordingWindow.h"
#include "RussianQuestionnaire.h"
#include "TestRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using enum ControlId;
using Answer = std::optional<OptionId>;

const std::string ClosingMessage =
    "Тест окончен! Шкала маньячества показывает на сколько процентов ты маньяк.";

Answer answerNamed(const std::string &word)
{
    for (OptionId option : OptionId::all()) {
        if (name(option) == word)
            return option;
    }
    if (word != "none")
        throw std::invalid_argument("no such answer: " + word);
    return std::nullopt;
}

// One answer per question: a digit is the option chosen, '-' none; blanks only group.
std::vector<Answer> answersFrom(const std::string &line)
{
    std::vector<Answer> answers;
    for (char c : line) {
        if (c == '-')
            answers.push_back(std::nullopt);
        else if (c >= '1' && c <= '5')
            answers.push_back(OptionId::all()[static_cast<std::size_t>(c - '1')]);
    }
    return answers;
}

struct TranscriptBlock
{
    std::string title;
    std::int32_t questionNo = 1;
    Answer answer;
    std::vector<std::string> operations;
};

std::vector<TranscriptBlock> readTranscript(const std::string &path)
{
    std::ifstream file(path);
    std::vector<TranscriptBlock> blocks;
    bool inBlock = false;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with('#'))
            continue;
        if (line.empty()) {
            inBlock = false;
        } else if (inBlock) {
            blocks.back().operations.push_back(line);
        } else {
            TranscriptBlock block;
            block.title = line;
            std::istringstream header(line);
            std::string word, answer;
            if (header >> word && word == "step") {
                header >> block.questionNo >> word >> answer;
                block.answer = answerNamed(answer);
            }
            blocks.push_back(block);
            inBlock = true;
        }
    }
    return blocks;
}

// Names the first operation that differs, so a fault points at its step and its place.
void expectOperations(const TranscriptBlock &block, const std::vector<std::string> &actual)
{
    const std::vector<std::string> &expected = block.operations;
    const std::size_t count = std::max(expected.size(), actual.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string want = i < expected.size() ? expected[i] : "(none)";
        const std::string got = i < actual.size() ? actual[i] : "(none)";
        if (want != got) {
            ADD_FAILURE() << block.title << ", operation " << i + 1 << ":\n  expected: " << want
                          << "\n  actual:   " << got;
            return;
        }
    }
}

class TestRunTest : public testing::Test
{
protected:
    void answer(Answer option)
    {
        window.choose(option);
        run.AnswerStep();
    }

    // Starts and answers the questions in turn, one answer step each.
    void play(const std::vector<Answer> &answers)
    {
        run.StartTestRun();
        for (const Answer &option : answers)
            answer(option);
    }

    void expectVisibleOptions(const std::vector<ControlId> &visible)
    {
        for (OptionId option : OptionId::all()) {
            const bool shouldShow = std::ranges::find(visible, ControlId(option)) != visible.end();
            EXPECT_EQ(window.isVisible(option), shouldShow) << name(option);
        }
    }

    RecordingWindow window;
    TestRun run{window, russianQuestionnaire()};
};

TEST_F(TestRunTest, windowSeesTheHandWrittenTranscript)
{
    const std::vector<TranscriptBlock> blocks = readTranscript(ENGINE_GOLDEN_TRANSCRIPT);
    ASSERT_EQ(blocks.size(), 36u) << "start, steps 2 to 36";

    for (const TranscriptBlock &block : blocks) {
        if (block.title == "start") {
            run.StartTestRun();
        } else {
            answer(block.answer);
        }
        expectOperations(block, window.takeOperations());
        EXPECT_EQ(run.QuestionNo(), block.questionNo) << block.title;
    }
    EXPECT_EQ(run.Score(), 74);
}

struct AnswerSet
{
    const char *name;
    const char *answers;
    std::int32_t score;
    const char *finalLine;
    bool stopsFlicker;
};

void PrintTo(const AnswerSet &set, std::ostream *out)
{
    *out << set.name;
}

class AnswerSetTest : public TestRunTest, public testing::WithParamInterface<AnswerSet>
{
};

TEST_P(AnswerSetTest, endsWithItsScore)
{
    const std::vector<Answer> answers = answersFrom(GetParam().answers);
    ASSERT_EQ(answers.size(), 34u);

    play(answers);

    EXPECT_EQ(run.QuestionNo(), 35);
    EXPECT_EQ(run.Score(), GetParam().score);
    EXPECT_EQ(window.text(Memo3), GetParam().finalLine);
    EXPECT_TRUE(window.isVisible(Memo3));
    EXPECT_EQ(window.gaugeProgress(), GetParam().score);
    EXPECT_EQ(window.flicker(), GetParam().stopsFlicker
                                    ? RecordingWindow::Flicker::StoppedForGood
                                    : RecordingWindow::Flicker::Running);
}

// Totals by hand, per five questions:
// first option everywhere: 1+1+3+0+0, 0+0+0+0+3, 5+0+5+5+0, 3+5+2+0+4, 1+3+2+5+0,
//   2+3+3+0+5, 2+0+3+0 = 5+3+15+14+11+13+5 = 66;
// last option shown everywhere: 3+0+0+5+5, 3+5+2+2+4, 2+2+0+0+5, 0+0+0+2+0, 0+0+0+0+0,
//   0+0+0+6+0, 0+1+0+2 = 13+16+9+2+0+6+3 = 49.
INSTANTIATE_TEST_SUITE_P(
    TestRun, AnswerSetTest,
    testing::Values(
        AnswerSet{"highest", "51155 34323 15112 11121 11112 11151 1212", 110,
                  "110 баллов из 110", false},
        AnswerSet{"none", "----- ----- ----- ----- ----- ----- ----", 1, "1 баллов из 110",
                  false},
        AnswerSet{"lowest", "-2211 11212 43221 22212 22223 22215 2121", 0, "0 баллов из 110",
                  true},
        AnswerSet{"first", "11111 11111 11111 11111 11111 11111 1111", 66, "66 баллов из 110",
                  false},
        AnswerSet{"last", "52255 34323 55222 22222 22223 22255 2222", 49, "49 баллов из 110",
                  true}),
    [](const testing::TestParamInfo<AnswerSet> &info) { return std::string(info.param.name); });

// Table A's points, by hand: question by question, what each option it shows adds.
const std::vector<std::string> pointsOfEachOption = {
    "11223", "10", "30", "02345", "01345", "023", "0135", "002", "02", "304", "50302", "00012",
    "50", "50", "05", "30", "50", "20", "02", "40", "10", "30", "20", "50", "010", "20", "30",
    "30", "02356", "54010", "20", "01", "30", "02"};

// Every option chosen alone, the other questions left unanswered, which makes question 2
// add its 1.
TEST(TestRunPoints, eachOptionChosenAloneAddsItsPoints)
{
    ASSERT_EQ(pointsOfEachOption.size(), 34u);
    for (std::size_t question = 0; question < pointsOfEachOption.size(); ++question) {
        const std::string &points = pointsOfEachOption[question];
        for (std::size_t option = 0; option < points.size(); ++option) {
            RecordingWindow window;
            TestRun run{window, russianQuestionnaire()};
            run.StartTestRun();
            for (std::size_t no = 0; no < pointsOfEachOption.size(); ++no) {
                window.choose(no == question ? Answer(OptionId::all()[option]) : std::nullopt);
                run.AnswerStep();
            }
            const int fromQuestion2 = question == 1 ? 0 : 1;
            EXPECT_EQ(run.Score(), points[option] - '0' + fromQuestion2)
                << "question " << question + 1 << ", option " << option + 1;
        }
    }
}

// A right click while the left button holds the answer face at the last question makes
// step 35, and the left release a step after the end.
TEST_F(TestRunTest, chordAtLastQuestionStepsPastTheEnd)
{
    std::vector<Answer> answers = answersFrom("51155 34323 15112 11121 11112 11151 1212");
    answers.pop_back();
    play(answers);
    answer(OptionId(rb2));
    ASSERT_EQ(run.QuestionNo(), 35);

    run.AnswerStep();

    EXPECT_EQ(run.QuestionNo(), 36);
    EXPECT_EQ(run.Score(), 110);
    EXPECT_TRUE(window.isVisible(SpeedButton2));
    EXPECT_EQ(window.text(Memo3), "110");
    EXPECT_TRUE(window.isVisible(Memo3));
    EXPECT_EQ(window.text(Memo2), "Вопрос:36");
    EXPECT_FALSE(window.isVisible(Memo2));
    expectVisibleOptions({});
    EXPECT_EQ(window.checked(), std::nullopt);
    EXPECT_EQ(window.text(Memo1), ClosingMessage);
    EXPECT_TRUE(window.isVisible(Gauge1));
    EXPECT_EQ(window.gaugeProgress(), 110);
}

struct Chord
{
    std::int32_t question;
    OptionId answer;
    std::int32_t score;
    std::string memo1;
    std::vector<ControlId> visibleOptions;
};

void PrintTo(const Chord &chord, std::ostream *out)
{
    *out << "chord at question " << chord.question;
}

class ChordTest : public TestRunTest, public testing::WithParamInterface<Chord>
{
};

// Question k is answered at the right release; question k+1 goes up and is scored at once,
// with nothing chosen, at the left release. Questions before k are left unanswered.
TEST_P(ChordTest, scoresTheNextQuestionUnanswered)
{
    const Chord &chord = GetParam();
    play(std::vector<Answer>(static_cast<std::size_t>(chord.question - 1)));

    answer(chord.answer);
    run.AnswerStep();

    EXPECT_EQ(run.QuestionNo(), chord.question + 2);
    EXPECT_EQ(run.Score(), chord.score);
    EXPECT_EQ(window.text(Memo1), chord.memo1);
    expectVisibleOptions(chord.visibleOptions);
    EXPECT_EQ(window.flicker(), RecordingWindow::Flicker::Running);
}

// Scores: question 1 "5) Всё" 3, then question 2 unanswered adds 1; otherwise 1 from
// question 2 unanswered plus the answer to k ("3) Не занят" 4, "1) Да" to weapons 3).
INSTANTIATE_TEST_SUITE_P(
    TestRun, ChordTest,
    testing::Values(
        Chord{1, rb5, 4, "У тебя было трудное детство ?", {rb1, rb2}},
        Chord{10, rb3, 5, "У тебя много друзей ?", {rb1, rb2, rb3, rb4, rb5}},
        Chord{33, rb1, 4, ClosingMessage, {}}),
    [](const testing::TestParamInfo<Chord> &info) {
        return "atQuestion" + std::to_string(info.param.question);
    });

// The platform may have no timer left when the flicker starts.
TEST_F(TestRunTest, failedOperationEndsTheStepWhereItStands)
{
    run.StartTestRun();
    window.failAt("startFlicker");
    window.choose(OptionId(rb3));

    EXPECT_THROW(run.AnswerStep(), std::runtime_error);

    EXPECT_EQ(run.QuestionNo(), 2);
    EXPECT_EQ(run.Score(), 2);
    EXPECT_EQ(window.takeOperations().back(), "startFlicker");
    EXPECT_EQ(window.text(Memo1), "Что тебя раздражает в этой программе ?");
    expectVisibleOptions({rb1, rb2, rb3, rb4, rb5});
    EXPECT_EQ(window.checked(), OptionId(rb3)) << "the step never reached the clearing";

    answer(OptionId(rb1));

    EXPECT_EQ(run.QuestionNo(), 3);
    EXPECT_EQ(run.Score(), 3);
    EXPECT_EQ(window.text(Memo1), "У тебя было трудное детство ?");
    EXPECT_EQ(window.text(Memo2), "Вопрос:3");
    expectVisibleOptions({rb1, rb2});
    EXPECT_EQ(window.checked(), std::nullopt);
}

} // namespace
