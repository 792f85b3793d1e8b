// Qt's messages while the application connects to the window system: held back, then
// passed on as they came once it is connected; a start that fails says what is wrong in
// one line and ends with status 1.
#include "PlatformStartGuard.h"

#include "PlatformChoice.h"

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Message
{
    QtMsgType type;
    std::string category;
    std::string text;
    bool operator==(const Message &) const = default;
};

void PrintTo(const Message &message, std::ostream *os)
{
    *os << '{' << int(message.type) << ", " << message.category << ", \"" << message.text << "\"}";
}

std::vector<Message> passedOn;

void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    passedOn.push_back({type, context.category ? context.category : "", text.toStdString()});
}

Q_LOGGING_CATEGORY(platformCategory, "qt.qpa.test")

// The handler in place before the guard, as Qt's own is in the program, records what
// reaches it.
class PlatformStartGuardTest : public testing::Test
{
protected:
    void SetUp() override
    {
        passedOn.clear();
        m_before = qInstallMessageHandler(record);
    }

    void TearDown() override { qInstallMessageHandler(m_before); }

private:
    QtMessageHandler m_before = nullptr;
};

TEST_F(PlatformStartGuardTest, HeldWhileConnectingThenPassedOnAsTheyCame)
{
    PlatformStartGuard guard;
    qWarning("first warning");
    qCWarning(platformCategory, "from the platform plugin");
    qInfo("an information");
    EXPECT_TRUE(passedOn.empty()) << "held back while the application connects";

    guard.started();
    const std::vector<Message> held{
        {QtWarningMsg, "default", "first warning"},
        {QtWarningMsg, "qt.qpa.test", "from the platform plugin"},
        {QtInfoMsg, "default", "an information"},
    };
    EXPECT_EQ(passedOn, held);

    qWarning("later");
    ASSERT_EQ(passedOn.size(), held.size() + 1) << "once connected, messages go straight on";
    EXPECT_EQ(passedOn.back(), (Message{QtWarningMsg, "default", "later"}));
    guard.started();
    EXPECT_EQ(passedOn.size(), held.size() + 1) << "nothing is passed on twice";
}

TEST_F(PlatformStartGuardTest, AGuardThatGoesPassesOnWhatItHeld)
{
    {
        PlatformStartGuard guard;
        qWarning("held");
    }
    EXPECT_EQ(passedOn, (std::vector<Message>{{QtWarningMsg, "default", "held"}}));
}

struct Failure
{
    const char *name;
    std::vector<const char *> warnings;
    const char *fatal;
    const char *line;
    // QT_QPA_PLATFORM as the user set it; none where the program chose the platform.
    const char *userPlatform = nullptr;
};

void PrintTo(const Failure &failure, std::ostream *os)
{
    *os << failure.name;
}

// A pattern of gtest's death tests that matches the whole output when it is the text, every
// character taken as it stands. Built by appending only: GCC 12 at -O3 takes a string
// prepended to another for an overlapping copy (-Wrestrict).
std::string exactly(const std::string &text)
{
    std::string pattern = "^";
    for (char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
            pattern += '\\';
        pattern += c;
    }
    pattern += '$';
    return pattern;
}

class PlatformStartFailureTest : public testing::TestWithParam<Failure>
{
};

TEST_P(PlatformStartFailureTest, OneLineSaysWhatIsWrongAndTheProgramEnds)
{
    const Failure &failure = GetParam();
    const std::string line = std::string("zhutkomer: ") + failure.line + "\n";
    EXPECT_EXIT(
        {
            qputenv("WAYLAND_DISPLAY", "wayland-7");
            qunsetenv("QT_QPA_PLATFORM");
            if (failure.userPlatform)
                qputenv("QT_QPA_PLATFORM", failure.userPlatform);
            PlatformChoice::choose();
            PlatformStartGuard guard;
            for (const char *warning : failure.warnings)
                qWarning("%s", warning);
            qFatal("%s", failure.fatal);
        },
        testing::ExitedWithCode(1), exactly(line));
}

constexpr const char *qtGivesUp =
    "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
    "application may fix this problem.\n\nAvailable platform plugins are: offscreen, wayland, xcb.";

INSTANTIATE_TEST_SUITE_P(
    Starts, PlatformStartFailureTest,
    testing::Values(Failure{"NoDisplay", {"could not connect to display "}, qtGivesUp, "no display: DISPLAY is not set"},
                    Failure{"DisplayNotThere",
                            {"qt.qpa.plugin: an unrelated line", "could not connect to display :42"},
                            qtGivesUp,
                            "cannot open display :42"},
                    Failure{"NoWaylandDisplay",
                            {"Failed to create wl_display (No such file or directory)"},
                            qtGivesUp,
                            "cannot open the Wayland display wayland-7"},
                    Failure{"NoSuchPlugin",
                            {"Could not find the Qt platform plugin \"nosuch\" in \"\""},
                            qtGivesUp,
                            "no window system called \"nosuch\" (QT_QPA_PLATFORM)",
                            "nosuch"},
                    Failure{"ChosenPluginMissing",
                            {"Could not find the Qt platform plugin \"wayland\" in \"\""},
                            qtGivesUp,
                            "Qt's plugin for the window system \"wayland\" is not installed"},
                    Failure{"SomethingElse", {}, "The plugin gave up. Its reasons follow\nsecond line",
                            "The plugin gave up"}),
    [](const testing::TestParamInfo<Failure> &info) { return std::string(info.param.name); });

} // namespace
