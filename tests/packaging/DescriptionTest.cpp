// The texts that describe the program outside it give the number of its questions and its
// highest score; they are written by hand, and must say what the questionnaire holds.
#include "RussianQuestionnaire.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string sourceText(const std::string &path)
{
    std::ifstream file(std::string(ZHUTKOMER_SOURCE_DIR) + '/' + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The number that each match of the pattern holds in its first group.
std::vector<int> numbers(const std::string &text, const std::regex &pattern)
{
    std::vector<int> found;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), pattern); match != std::sregex_iterator(); ++match)
        found.push_back(std::stoi((*match)[1]));
    return found;
}

class DescriptionTest : public testing::TestWithParam<const char *>
{
};

TEST_P(DescriptionTest, givesTheQuestionnairesLengthAndMaximum)
{
    const std::string text = sourceText(GetParam());
    ASSERT_FALSE(text.empty()) << GetParam() << " is missing";
    const Questionnaire &questionnaire = russianQuestionnaire();
    const std::vector<int> counts = numbers(text, std::regex(R"((\d+) (questions|вопрос))"));
    const std::vector<int> maxima = numbers(text, std::regex(R"((?:out of|баллов из) (\d+))"));

    ASSERT_FALSE(counts.empty()) << "no number of questions";
    ASSERT_FALSE(maxima.empty()) << "no highest score";
    for (int count : counts)
        EXPECT_EQ(count, questionnaire.questionCount());
    for (int maximum : maxima)
        EXPECT_EQ(maximum, questionnaire.maximumScore());
}

INSTANTIATE_TEST_SUITE_P(Packaging, DescriptionTest,
                         testing::Values("packaging/org.example.zhutkomer.metainfo.xml.in", "packaging/zhutkomer.6.in",
                                         "debian/control", "README.md"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             for (char &c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

} // namespace
