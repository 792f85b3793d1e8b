/*
 * Checks windowFrameMargins() against a _NET_FRAME_EXTENTS property that the fixture writes on its
 * own shown widget through an X connection of its own. A well-formed property must come back
 * scaled to Qt's pixels; without one, or with a malformed one, the result must equal
 * QWindow::frameMargins().
 */
#include "WindowFrame.h"
#include "XConnection.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A shown top-level window and the window manager's connection that publishes its extents.
class WindowFrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_manager.ok());
        m_widget.resize(200, 100);
        m_widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_widget));
    }

    // Null until the widget has a native window, which show() in SetUp() creates.
    const QWindow *window() const { return m_widget.windowHandle(); }

    void publish(const std::vector<quint32> &values, const QByteArray &type = "CARDINAL", quint8 format = 32)
    {
        // Counts items of the given format, not values: four values are 4 items at 32 bits but 16
        // at 8 bits, so the same bytes are sent.
        const quint32 length = quint32(values.size()) * (32 / format);
        xcb_change_property(m_manager.get(), XCB_PROP_MODE_REPLACE, xcb_window_t(m_widget.winId()),
                            m_manager.atom("_NET_FRAME_EXTENTS"), m_manager.atom(type), format, length, values.data());
        m_manager.sync();
    }

private:
    XConnection m_manager;
    QWidget m_widget;
};

// The property holds left, right, top and bottom, in screen pixels; Qt's geometry is in its
// own pixels, which QT_SCALE_FACTOR makes larger, a half rounded away from zero.
TEST_F(WindowFrameTest, TheWindowManagersExtentsInQtsPixels)
{
    publish({3, 5, 21, 7});
    const qreal ratio = window()->devicePixelRatio();
    // QMargins takes left, top, right, bottom, so the 21 moves to second place. At ratio 2 the
    // halves 1.5, 10.5, 2.5 and 3.5 become 2, 11, 3 and 4.
    if (ratio == 1.0)
        EXPECT_EQ(windowFrameMargins(window()), QMargins(3, 21, 5, 7));
    else if (ratio == 2.0)
        EXPECT_EQ(windowFrameMargins(window()), QMargins(2, 11, 3, 4));
    else
        FAIL() << "no margins worked out for the pixel ratio " << ratio;
}

TEST_F(WindowFrameTest, QtsOwnFigureWhereThePropertyIsMissingOrMalformed)
{
    struct Case
    {
        const char *what;
        std::vector<quint32> values;
        QByteArray type;
        quint8 format;
    };
    // Each case breaks one rule only: the count, the type or the format.
    const std::vector<Case> cases{
        {"three values", {3, 5, 21}, "CARDINAL", 32},
        {"atoms, not cardinals", {3, 5, 21, 7}, "ATOM", 32},
        {"bytes, not cardinals", {3, 5, 21, 7}, "CARDINAL", 8},
    };
    const QMargins qts = window()->frameMargins();
    // Has to come before the loop, as publish() leaves its property on the window.
    EXPECT_EQ(windowFrameMargins(window()), qts) << "no property";
    for (const Case &c : cases) {
        publish(c.values, c.type, c.format);
        EXPECT_EQ(windowFrameMargins(window()), qts) << c.what;
    }
}

} // namespace
