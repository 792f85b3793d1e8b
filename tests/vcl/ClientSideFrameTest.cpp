// The frame the program draws where the compositor draws none: the form below its title bar,
// its close box that closes the form as a button does, on a release over it after a press on
// it, and the compositor's close request, which is the form's.
#include "ClientSideFrame.h"
#include "EventSpy.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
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

// A form that records the close requests it gets and closes as asked.
class Form : public QWidget
{
public:
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closeRequests;
        QWidget::closeEvent(event);
    }
};

// A form of 200 x 100, see-through as the test window is, inside its frame.
class ClientSideFrameLayout : public testing::Test
{
protected:
    void SetUp() override
    {
        m_owner.setWindowTitle(QStringLiteral("owner"));
        form = new Form;
        form->setParent(&m_owner, Qt::Window);
        form->setWindowTitle(QStringLiteral("Тест"));
        form->setWindowOpacity(235.0 / 255);
        form->setFixedSize(200, 100);
        frame = std::make_unique<ClientSideFrame>(form);
    }

    void TearDown() override { frame.reset(); }

    QRect titleBar() const { return QRect(0, 0, frame->width(), form->y()); }

    Form *form = nullptr;
    std::unique_ptr<ClientSideFrame> frame;

private:
    QWidget m_owner;
};

TEST_F(ClientSideFrameLayout, TheFormSitsBelowATitleBarWithItsCaptionAndOpacity)
{
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Тест"));
    EXPECT_TRUE(frame->isWindow());
    EXPECT_EQ(form->parentWidget(), frame.get());
    EXPECT_FALSE(form->isWindow());
    EXPECT_GT(form->y(), 0) << "no title bar";
    EXPECT_EQ(form->x(), 0);
    EXPECT_EQ(frame->size(), QSize(200, 100 + form->y()));
    const auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(form->graphicsEffect());
    ASSERT_NE(opacity, nullptr) << "Wayland has no window opacity: the frame paints the form with it";
    EXPECT_NEAR(opacity->opacity(), 235.0 / 255, 1e-9);
}

TEST_F(ClientSideFrameLayout, AnOpaqueFormIsPaintedAsItIs)
{
    auto *opaque = new Form;
    opaque->resize(50, 50);
    const ClientSideFrame opaqueFrame(opaque);
    EXPECT_EQ(opaque->graphicsEffect(), nullptr);
}

TEST_F(ClientSideFrameLayout, TheCompositorsCloseRequestIsTheForms)
{
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    frame->close();
    EXPECT_EQ(form->closeRequests, 1);
    EXPECT_TRUE(frame->isVisible()) << "the form decides; the frame does not close by itself";
}

TEST_F(ClientSideFrameLayout, TheTitleBarInTheHighlightColourWithTheFormsOpacity)
{
    const QImage picture = frame->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor highlight = frame->palette().color(QPalette::Inactive, QPalette::Highlight);
    // Left of the caption's text and below the close box: the bar's own colour.
    const QColor seen = picture.pixelColor(titleBar().left() + 1, titleBar().bottom());
    EXPECT_NEAR(seen.alpha(), 235, 2);
    EXPECT_NEAR(seen.red(), highlight.red(), 2);
    EXPECT_NEAR(seen.green(), highlight.green(), 2);
    EXPECT_NEAR(seen.blue(), highlight.blue(), 2);
}

} // namespace
