// How a window paints its painted controls one over another: a control lying wholly under
// an opaque one is left out, and one under a see-through control shows through it.
#include "PaintHost.h"
#include "TLabel.h"
#include "TSpeedButton.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

constexpr QRect lowerBounds(20, 20, 60, 60);
constexpr QRgb maroon = 0xFF800000;
constexpr QRgb red = 0xFFFF0000;

// Fills itself with maroon and counts its paintings.
class CountingControl : public TGraphicControl
{
public:
    void paint(QPainter &painter) override
    {
        ++paintings;
        painter.fillRect(QRect(0, 0, Width(), Height()), QColor::fromRgb(maroon));
    }

    int paintings = 0;
};

struct Cover
{
    const char *name;
    // Makes the control that goes over the lower one, set up and placed.
    std::function<std::unique_ptr<TGraphicControl>()> make;
    bool lowerPainted;
    // A point inside the lower control where the cover draws nothing of its own, or
    // (-1, -1) where it draws everywhere.
    QPoint seeThrough;
};

void PrintTo(const Cover &cover, std::ostream *os)
{
    *os << cover.name;
}

std::unique_ptr<TGraphicControl> button(QRect bounds, bool visible = true)
{
    auto face = std::make_unique<TSpeedButton>();
    face->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    face->setVisible(visible);
    return face;
}

std::unique_ptr<TGraphicControl> seeThroughLabel()
{
    auto label = std::make_unique<TLabel>();
    label->setAutoSize(false);
    label->setTransparent(true);
    label->setCaption(QStringLiteral(" "));
    label->SetBounds(lowerBounds.x() - 5, lowerBounds.y() - 5, lowerBounds.width() + 10, lowerBounds.height() + 10);
    return label;
}

class PaintedChildrenTest : public testing::TestWithParam<Cover>
{
};

TEST_P(PaintedChildrenTest, OnlyAnOpaqueCoverHidesWhatLiesWhollyUnderIt)
{
    PaintHost host;
    CountingControl lower;
    lower.SetBounds(lowerBounds.x(), lowerBounds.y(), lowerBounds.width(), lowerBounds.height());
    host.add(lower);
    const std::unique_ptr<TGraphicControl> cover = GetParam().make();
    host.add(*cover);

    const QImage shown = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(lower.paintings > 0, GetParam().lowerPainted);
    if (GetParam().seeThrough != QPoint(-1, -1)) {
        EXPECT_EQ(shown.pixel(GetParam().seeThrough), maroon) << "the lower control shows";
    }
    EXPECT_EQ(shown.pixel(5, 5), red) << "the window's colour around them";
}

INSTANTIATE_TEST_SUITE_P(
    Covers, PaintedChildrenTest,
    testing::Values(Cover{"OpaqueWhole", [] { return button(lowerBounds.adjusted(-2, -2, 2, 2)); }, false, {-1, -1}},
                    Cover{"OpaqueSameRectangle", [] { return button(lowerBounds); }, false, {-1, -1}},
                    Cover{"OpaquePart", [] { return button(lowerBounds.adjusted(10, 10, 0, 0)); }, true, {25, 25}},
                    Cover{"OpaqueHidden", [] { return button(lowerBounds, false); }, true, {50, 50}},
                    Cover{"SeeThroughWhole", seeThroughLabel, true, {50, 50}}),
    [](const testing::TestParamInfo<Cover> &info) { return std::string(info.param.name); });

} // namespace
