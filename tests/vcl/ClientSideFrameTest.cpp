// The frame the program draws where the compositor draws none: its close box closes the
// form as a button does, on a release over it after a press on it.
#include "ClientSideFrame.h"
#include "EventSpy.h"

#include <QFontMetrics>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Gesture
{
    const char *name;
    // Where the left button goes down and comes up, and where the pointer goes in between;
    // "box" is the close box's centre.
    enum Place { Box, BoxEdge, OffTheBox, Caption, OffTheWindow };
    Place press;
    std::vector<Place> moves;
    Place release;
    bool closes;
};

void PrintTo(const Gesture &gesture, std::ostream *os)
{
    *os << gesture.name;
}

class ClientSideFrameTest : public testing::TestWithParam<Gesture>
{
protected:
    void SetUp() override
    {
        m_form = new QWidget(&m_owner, Qt::Window);
        m_form->resize(300, 200);
        m_closes = std::make_unique<EventSpy>(m_form);
        m_frame = new ClientSideFrame(m_form);
        m_frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    }

    // The close box sits at the title bar's right end, a square as high as the text, 3
    // pixels from the top and the right edge.
    QPoint at(Gesture::Place place) const
    {
        const int side = QFontMetrics(m_frame->font()).height();
        const QRect box(m_frame->width() - side - 3, 3, side, side);
        switch (place) {
        case Gesture::Box: return box.center();
        case Gesture::BoxEdge: return box.topLeft() + QPoint(1, 1);
        case Gesture::OffTheBox: return box.center() + QPoint(0, side + 20);
        case Gesture::Caption: return QPoint(10, box.center().y());
        case Gesture::OffTheWindow: return QPoint(m_frame->width() + 40, -30);
        }
        return {};
    }

    QWidget m_owner;
    QWidget *m_form = nullptr;
    ClientSideFrame *m_frame = nullptr;
    std::unique_ptr<EventSpy> m_closes;
};

TEST_P(ClientSideFrameTest, TheCloseBoxClosesTheFormOnAReleaseOverItAfterAPressOnIt)
{
    const Gesture &gesture = GetParam();
    QTest::mousePress(m_frame, Qt::LeftButton, {}, at(gesture.press));
    for (Gesture::Place place : gesture.moves)
        QTest::mouseMove(m_frame, at(place));
    QTest::mouseRelease(m_frame, Qt::LeftButton, {}, at(gesture.release));
    EXPECT_EQ(m_closes->count(QEvent::Close) > 0, gesture.closes);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, ClientSideFrameTest,
    testing::Values(Gesture{"Click", Gesture::Box, {}, Gesture::Box, true},
                    Gesture{"ReleasedAtItsEdge", Gesture::Box, {Gesture::BoxEdge}, Gesture::BoxEdge, true},
                    Gesture{"DraggedOffAndReleased", Gesture::Box, {Gesture::OffTheBox}, Gesture::OffTheBox, false},
                    Gesture{"DraggedOutOfTheWindowAndReleased", Gesture::Box, {Gesture::OffTheWindow},
                            Gesture::OffTheWindow, false},
                    Gesture{"DraggedOffAndBack", Gesture::Box, {Gesture::OffTheBox, Gesture::Box}, Gesture::Box, true},
                    Gesture{"PressedOnTheCaptionReleasedOnTheBox", Gesture::Caption, {Gesture::Box}, Gesture::Box,
                            false}),
    [](const testing::TestParamInfo<Gesture> &info) { return std::string(info.param.name); });

} // namespace
