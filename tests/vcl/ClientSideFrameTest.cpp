#include "ClientSideFrame.h"

#include <QCloseEvent>
#include <QGraphicsOpacityEffect>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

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
class ClientSideFrameTest : public testing::Test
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
    QPoint closeBoxCentre() const
    {
        // The close box is the square at the title bar's right end.
        return QPoint(frame->width() - 3 - (form->y() - 6) / 2, form->y() / 2);
    }

    Form *form = nullptr;
    std::unique_ptr<ClientSideFrame> frame;

private:
    QWidget m_owner;
};

TEST_F(ClientSideFrameTest, TheFormSitsBelowATitleBarWithItsCaptionAndOpacity)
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

TEST_F(ClientSideFrameTest, AnOpaqueFormIsPaintedAsItIs)
{
    auto *opaque = new Form;
    opaque->resize(50, 50);
    const ClientSideFrame opaqueFrame(opaque);
    EXPECT_EQ(opaque->graphicsEffect(), nullptr);
}

TEST_F(ClientSideFrameTest, TheCloseBoxClosesTheFormOnlyWhenPressedAndReleasedOnIt)
{
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    struct Case
    {
        const char *what;
        QPoint press;
        QPoint release;
        int closeRequests;
    };
    const QPoint box = closeBoxCentre();
    const QPoint beside(box.x() - form->y(), box.y());
    const std::vector<Case> cases{
        {"pressed on the box, released beside it", box, beside, 0},
        {"pressed and released on the box", box, box, 1},
    };
    for (const Case &c : cases) {
        form->closeRequests = 0;
        QTest::mousePress(frame.get(), Qt::LeftButton, {}, c.press);
        QTest::mouseRelease(frame.get(), Qt::LeftButton, {}, c.release);
        EXPECT_EQ(form->closeRequests, c.closeRequests) << c.what;
    }
    form->closeRequests = 0;
    QTest::mousePress(frame.get(), Qt::RightButton, {}, box);
    QTest::mouseRelease(frame.get(), Qt::RightButton, {}, box);
    EXPECT_EQ(form->closeRequests, 0) << "a right click on the box";
}

TEST_F(ClientSideFrameTest, TheCompositorsCloseRequestIsTheForms)
{
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    frame->close();
    EXPECT_EQ(form->closeRequests, 1);
    EXPECT_TRUE(frame->isVisible()) << "the form decides; the frame does not close by itself";
}

TEST_F(ClientSideFrameTest, TheTitleBarInTheHighlightColourWithTheFormsOpacity)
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
