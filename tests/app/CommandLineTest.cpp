// The two options: which argument asks for what, which language the locale's variables
// choose, and the texts a terminal then shows.
#include "CommandLine.h"
#include "RussianQuestionnaire.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Request = CommandLine::Request;
using Language = CommandLine::Language;

struct Arguments
{
    std::vector<const char *> words;
    Request expected;
};

TEST(CommandLineTest, TheFirstOfTheTwoOptionsBeforeTheEndOfOptionsDecides)
{
    const std::vector<Arguments> cases = {
        {{}, Request::Run},
        {{"--help"}, Request::Help},
        {{"--version"}, Request::Version},
        {{"questions", "--version", "--help"}, Request::Version},
        {{"--help", "--version"}, Request::Help},
        {{"--", "--help"}, Request::Run},
        {{"-h"}, Request::Run},
        {{"-help"}, Request::Run},
        {{"--hel"}, Request::Run},
        {{"--help=all"}, Request::Run},
        {{"--HELP"}, Request::Run},
        {{"-platform", "xcb"}, Request::Run},
    };
    for (const Arguments &arguments : cases) {
        std::vector<const char *> argv{"zhutkomer"};
        argv.insert(argv.end(), arguments.words.begin(), arguments.words.end());
        std::string shown;
        for (const char *word : arguments.words)
            shown += std::string(word) + ' ';
        EXPECT_EQ(CommandLine::request(int(argv.size()), argv.data()), arguments.expected) << shown;
    }
}

struct Locale
{
    std::map<std::string, std::string> variables;
    Language expected;
};

TEST(CommandLineTest, RussianWhereTheMessagesAreRussianAndTheCharactersUnicode)
{
    const std::vector<Locale> cases = {
        {{}, Language::English},
        {{{"LANG", "ru_RU.UTF-8"}}, Language::Russian},
        {{{"LANG", "ru_UA.utf8"}}, Language::Russian},
        {{{"LANG", "ru_RU.UTF-8@euro"}}, Language::Russian},
        {{{"LANG", "en_GB.UTF-8"}}, Language::English},
        {{{"LANG", "C.UTF-8"}}, Language::English},
        {{{"LANG", "C"}}, Language::English},
        // Without a codeset, or in another one, the UTF-8 texts would show garbled.
        {{{"LANG", "ru_RU"}}, Language::English},
        {{{"LANG", "ru_RU.KOI8-R"}}, Language::English},
        {{{"LANG", "ru_RU.CP1251"}}, Language::English},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, Language::Russian},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, Language::English},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_CTYPE", "C"}}, Language::English},
        {{{"LANG", "ru_RU"}, {"LC_CTYPE", "C.UTF-8"}}, Language::Russian},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "ru_RU.UTF-8"}}, Language::Russian},
        {{{"LC_MESSAGES", "ru_RU.UTF-8"}, {"LC_ALL", "C"}}, Language::English},
        // A variable set to nothing counts as not set.
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}}, Language::Russian},
        // Other categories than messages and characters do not choose.
        {{{"LANG", "en_US.UTF-8"}, {"LC_TIME", "ru_RU.UTF-8"}, {"LC_NUMERIC", "ru_RU.UTF-8"}}, Language::English},
    };
    for (const Locale &locale : cases) {
        std::string shown;
        for (const auto &[name, value] : locale.variables)
            shown += name + '=' + value + ' ';
        const auto environment = [&locale](const char *name) -> const char * {
            const auto variable = locale.variables.find(name);
            return variable == locale.variables.end() ? nullptr : variable->second.c_str();
        };
        EXPECT_EQ(CommandLine::language(environment), locale.expected) << shown;
    }
}

// Characters, not bytes: each Cyrillic letter is two bytes of UTF-8.
std::size_t columns(const std::string &line)
{
    std::size_t count = 0;
    for (char c : line)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

TEST(CommandLineTest, EachTextEndsItsLastLineAndFitsATerminal)
{
    for (const Request request : {Request::Help, Request::Version}) {
        for (const Language language : {Language::English, Language::Russian}) {
            const std::string text = CommandLine::text(request, language);
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text.back(), '\n');
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);)
                EXPECT_LE(columns(line), 80u) << line;
        }
    }
}

TEST(CommandLineTest, TheVersionNamesTheProgramAndTheProjectsVersion)
{
    EXPECT_EQ(CommandLine::text(Request::Version, Language::English), "zhutkomer (Zhutkomer!) " ZHUTKOMER_VERSION "\n");
    EXPECT_EQ(CommandLine::text(Request::Version, Language::Russian), "zhutkomer (Жуткомер!) " ZHUTKOMER_VERSION "\n");
}

TEST(CommandLineTest, TheHelpNamesBothOptionsTheKeyAndTheFlashingInItsLanguage)
{
    const std::string english = CommandLine::text(Request::Help, Language::English);
    const std::string russian = CommandLine::text(Request::Help, Language::Russian);
    for (const std::string &help : {english, russian}) {
        const std::string usage = help.substr(0, help.find('\n'));
        EXPECT_NE(usage.find(": zhutkomer [--help | --version]"), std::string::npos) << usage;
        for (const char *word : {"  --help ", "  --version ", "Ctrl+Q"})
            EXPECT_NE(help.find(word), std::string::npos) << word << " in\n" << help;
    }
    EXPECT_NE(english.find("flashes red about ten times a"), std::string::npos);
    EXPECT_NE(russian.find("мигает красным около десяти раз в секунду"), std::string::npos);
    EXPECT_EQ(english.find("\xD0"), std::string::npos) << "no Cyrillic in the English text";
}

// Written by hand, as the other descriptions are, and held to the questionnaire as they are.
TEST(CommandLineTest, TheHelpGivesTheQuestionnairesNumberOfQuestions)
{
    const std::regex count(R"((\d+) (questions|вопрос))");
    for (Language language : {Language::English, Language::Russian}) {
        const std::string help = CommandLine::text(Request::Help, language);
        std::smatch match;
        ASSERT_TRUE(std::regex_search(help, match, count)) << help;
        EXPECT_EQ(std::stoi(match[1]), russianQuestionnaire().questionCount()) << help;
    }
}

} // namespace
