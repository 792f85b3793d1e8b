// A window of fixed size kept at its size through what a window manager does to it: the
// X server's window changed from outside, as a window manager changes it.
#include "NormalStateKeeper.h"
#include "XConnection.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr QSize fixed(300, 200);
constexpr int settleMilliseconds = 5000;

// As sway leaves a window that it made fill the screen when it drops the state while busy:
// larger, in no maximised or full-screen state.
TEST(NormalStateKeeperTest, AFixedSizeWindowMadeLargerComesBackToItsSize)
{
    const XConnection x;
    ASSERT_TRUE(x.ok());
    QWidget window;
    window.setFixedSize(fixed);
    QWidget applicationWindow;
    NormalStateKeeper keeper(applicationWindow);
    keeper.setAsksForItsSizeAgain(true);
    window.installEventFilter(&keeper);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const quint32 larger[] = {1000, 700};
    xcb_configure_window(x.get(), xcb_window_t(window.winId()), XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         larger);
    x.sync();
    xcb_get_geometry_reply_t *geometry = nullptr;
    const auto serverSize = [&] {
        std::free(geometry);
        geometry = xcb_get_geometry_reply(x.get(), xcb_get_geometry(x.get(), xcb_window_t(window.winId())), nullptr);
        return geometry ? QSize(geometry->width, geometry->height) : QSize();
    };
    ASSERT_EQ(serverSize(), QSize(1000, 700)) << "made larger";
    EXPECT_TRUE(QTest::qWaitFor([&] { return serverSize() == fixed * window.devicePixelRatio(); }, settleMilliseconds))
        << "the X window is " << serverSize().width() << "x" << serverSize().height();
    EXPECT_EQ(window.size(), fixed);
    std::free(geometry);
}

} // namespace
