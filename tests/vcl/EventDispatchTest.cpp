#include "EventDispatch.h"
#include "Exception.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// Hands what the dispatch point catches to the test, and takes its handler away after.
class EventDispatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setExceptionHandler([this](const Exception &E) { caught = E.Message(); });
    }

    void TearDown() override { setExceptionHandler(nullptr); }

    std::optional<QString> caught;
};

TEST_F(EventDispatchTest, AHandlerThatEndsWellIsRunOnce)
{
    int runs = 0;
    dispatchEvent([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(caught, std::nullopt);
}

TEST_F(EventDispatchTest, ErrorsStayOutOfTheEventLoopAndReachTheHandlerWithTheirMessage)
{
    dispatchEvent([] { throw EOutOfResources(QStringLiteral("Not enough timers available")); });
    EXPECT_EQ(caught, QStringLiteral("Not enough timers available"));
    caught.reset();
    dispatchEvent([] { throw std::runtime_error("Ошибка"); });
    EXPECT_EQ(caught, QStringLiteral("Ошибка")) << "a standard exception becomes a platform error";
}

TEST_F(EventDispatchTest, WithoutAHandlerTheErrorIsStillCaught)
{
    setExceptionHandler(nullptr);
    EXPECT_NO_THROW(dispatchEvent([] { throw EReadError(QStringLiteral("line 1: broken")); }));
}

} // namespace
