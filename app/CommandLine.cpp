#include "CommandLine.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// A locale's name: language[_territory][.codeset][@modifier].
std::string_view languageOf(std::string_view locale)
{
    return locale.substr(0, locale.find_first_of("_.@"));
}

// The codeset as the C library compares it: "UTF-8", "utf8" and "UTF8" are one.
std::string codesetOf(std::string_view locale)
{
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos)
        return {};
    std::string codeset;
    for (char c : locale.substr(dot + 1, locale.find('@', dot) - dot - 1)) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            codeset += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return codeset;
}

constexpr const char *englishHelp = R"(Usage: zhutkomer [--help | --version]
A joke test in Russian: are you a maniac? The window asks 34 questions;
press and release the dim face to answer each.
Warning: from the first answer on, the window flashes red about ten times a
second; where the desktop is set to reduce animation, at most twice a second.

  --help     print this help and exit
  --version  print the program's version and exit

Keys: Ctrl+Q closes the window, as its close box does.
)";

constexpr const char *russianHelp = R"(Использование: zhutkomer [--help | --version]
Шуточный тест: маньяк ли ты? Окно задаёт 34 вопроса;
чтобы ответить, нажмите и отпустите тусклое лицо.
Внимание: с первого ответа окно мигает красным около десяти раз в секунду;
если на рабочем столе включено уменьшение анимации — не чаще двух раз в секунду.

  --help     показать эту справку и выйти
  --version  показать версию программы и выйти

Клавиши: Ctrl+Q закрывает окно, как и кнопка закрытия.
)";

} // namespace

CommandLine::Request CommandLine::request(int argc, const char *const argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            break;
        if (argument == "--help")
            return Request::Help;
        if (argument == "--version")
            return Request::Version;
    }
    return Request::Run;
}

std::string CommandLine::category(const Environment &environment, const char *name)
{
    for (const char *variable : {"LC_ALL", name, "LANG"}) {
        const char *value = environment(variable);
        if (value && *value)
            return value;
    }
    return {};
}

CommandLine::Language CommandLine::language(const Environment &environment)
{
    const bool russian = languageOf(category(environment, "LC_MESSAGES")) == "ru";
    const bool unicode = codesetOf(category(environment, "LC_CTYPE")) == "utf8";
    return russian && unicode ? Language::Russian : Language::English;
}

std::string CommandLine::text(Request request, Language language)
{
    const bool russian = language == Language::Russian;
    if (request == Request::Version)
        return std::string("zhutkomer (") + (russian ? "Жуткомер!" : "Zhutkomer!") + ") " ZHUTKOMER_VERSION "\n";
    if (request == Request::Help)
        return russian ? russianHelp : englishHelp;
    return {};
}

int CommandLine::answer(Request request)
{
    const std::string output = text(request, language([](const char *name) { return std::getenv(name); }));
    const bool written = std::fputs(output.c_str(), stdout) >= 0;
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
