#pragma once

#include <functional>
#include <string>

// The program's only options. --help and --version print a few lines in the user's language
// and end the program before anything else starts, so they need no display; any other
// argument is ignored.
class CommandLine
{
public:
    enum class Request { Run, Help, Version };
    enum class Language { English, Russian };
    // A variable's value, or nullptr where it is not set.
    using Environment = std::function<const char *(const char *name)>;

    // The first of --help and --version among the arguments before a "--"; Run when neither is.
    static Request request(int argc, const char *const argv[]);
    // Russian where the locale's language of messages is Russian and its character set is
    // UTF-8, in which the Russian texts are written; English otherwise. The locale's
    // categories are read from the environment as the C library reads them: LC_ALL, then the
    // category's own variable, then LANG, the first that is set and not empty.
    static Language language(const Environment &environment);
    static std::string text(Request request, Language language);
    // Prints the request's text to standard output in the process's language; the exit
    // status: 0, or 1 where the text could not be written.
    static int answer(Request request);

private:
    static std::string category(const Environment &environment, const char *name);
};
