// The text of the error box that the platform shows for an error escaping a handler: the
// message, with a full stop added where its last character sorts after ".".
#include "Exception.h"
#include "TApplication.h"

#include <QString>

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(ErrorBoxTextTest, AFullStopOnlyAfterACharacterThatSortsAfterIt)
{
    const std::pair<const char *, const char *> messages[] = {
        {"Out of system resources", "Out of system resources."},
        {"Недостаточно таймеров", "Недостаточно таймеров."},
        {"Error 1400", "Error 1400."},
        {"A list of:", "A list of:."},
        // In character order "?" sorts after "." as ":" does.
        {"Really?", "Really?."},
        // "!", ")", "," and "." itself sort before or at ".".
        {"Too many timers!", "Too many timers!"},
        {"Failed (code 5)", "Failed (code 5)"},
        {"and so on,", "and so on,"},
        {"Already ended.", "Already ended."},
        {"", ""},
    };
    for (const auto &[message, shown] : messages) {
        EXPECT_EQ(TApplication::exceptionText(Exception(QString::fromUtf8(message))), QString::fromUtf8(shown))
            << message;
    }
}

} // namespace
