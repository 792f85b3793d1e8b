#include "TControl.h"
#include "WorkAreaFit.h"

#include <QRect>
#include <QSize>
#include <QtMath>

#include <gtest/gtest.h>

namespace {

struct PlacementCase
{
    const char *name;
    QRect workArea;
    QPoint topLeft;
};

class WorkAreaFitTest : public testing::TestWithParam<PlacementCase>
{
};

// The window's frame at 751 x 578, wanted at (200, 129).
TEST_P(WorkAreaFitTest, KeepsItsPlaceWhereItFitsElseMovesJustEnough)
{
    const PlacementCase &row = GetParam();
    EXPECT_EQ(WorkAreaFit::fittedTopLeft(QRect(200, 129, 751, 578), row.workArea), row.topLeft);
}

INSTANTIATE_TEST_SUITE_P(
    WorkAreas, WorkAreaFitTest,
    testing::Values(PlacementCase{"FitsWhereItIs", {0, 0, 1280, 1024}, {200, 129}},
                    PlacementCase{"FitsExactly", {0, 0, 951, 707}, {200, 129}},
                    PlacementCase{"TooLowOnly", {0, 0, 1024, 600}, {200, 22}},
                    PlacementCase{"TooFarRightAndLow", {0, 0, 800, 600}, {49, 22}},
                    PlacementCase{"LargerThanTheWorkArea", {0, 0, 640, 480}, {0, 0}},
                    PlacementCase{"WiderOnly", {0, 0, 700, 1024}, {0, 129}},
                    PlacementCase{"BelowAPanelAtTheTop", {0, 150, 1280, 874}, {200, 150}},
                    PlacementCase{"LargerBesideAPanelOnTheLeft", {64, 24, 576, 456}, {64, 24}}),
    [](const testing::TestParamInfo<PlacementCase> &info) { return std::string(info.param.name); });

// The outer corner (200, 129) in screen pixels, where Qt counts in pixels of ratio screen pixels
// (Xft.dpi 100, 120, 144, 192; QT_SCALE_FACTOR 13/12, 1.5, 2): Qt's pixel that it puts exactly
// there wherever one exists, for every screen pixel of the line.
TEST(QtPixelAtTest, LandsOnTheScreenPixelWhereverQtCanPutOneThere)
{
    for (const qreal ratio : {1.0, 100 / 96.0, 13 / 12.0, 1.25, 1.5, 2.0}) {
        for (int screenPixel = 0; screenPixel < 1300; ++screenPixel) {
            const int chosen = WorkAreaFit::qtPixelAt(screenPixel, ratio);
            const bool reachable = qRound(qFloor(screenPixel / ratio) * ratio) == screenPixel
                || qRound((qFloor(screenPixel / ratio) + 1) * ratio) == screenPixel;
            if (reachable)
                EXPECT_EQ(qRound(chosen * ratio), screenPixel) << "ratio " << ratio;
            else
                EXPECT_LE(qAbs(chosen * ratio - screenPixel), ratio / 2 + 1e-9) << "ratio " << ratio;
        }
    }
    EXPECT_EQ(WorkAreaFit::qtPixelAt(200, 100 / 96.0), 192);
    EXPECT_EQ(WorkAreaFit::qtPixelAt(129, 100 / 96.0), 124);
    EXPECT_EQ(WorkAreaFit::qtPixelAt(129, 1.25), 103);
    EXPECT_EQ(WorkAreaFit::qtPixelAt(150, 2.0), 75);
}

struct ScaleCase
{
    const char *name;
    WorkAreaFit::Scale described;
    QSize room;
    WorkAreaFit::Scale fitting;
    QSize client;
};

class FittingScaleTest : public testing::TestWithParam<ScaleCase>
{
};

// The layout stores a client area of 691 x 514; the room is what the work area leaves it
// inside the window's frame.
TEST_P(FittingScaleTest, TheDescribedScaleWhereItFitsElseTheLargestThatFits)
{
    const ScaleCase &row = GetParam();
    const WorkAreaFit::Scale scale = WorkAreaFit::fittingScale(row.described, QSize(691, 514), row.room);
    EXPECT_EQ(scale, row.fitting) << scale.multiplier << "/" << scale.divider;
    const QSize client(TControl::scaleValue(691, scale.multiplier, scale.divider),
                       TControl::scaleValue(514, scale.multiplier, scale.divider));
    EXPECT_EQ(client, row.client);
    const bool least = row.fitting == WorkAreaFit::Scale{1, 4};
    EXPECT_TRUE(least || (client.width() <= row.room.width() && client.height() <= row.room.height()));
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, FittingScaleTest,
    testing::Values(ScaleCase{"LargeScreen", {13, 12}, {1278, 1003}, {13, 12}, {749, 557}},
                    ScaleCase{"ExactlyTheDescribedSize", {13, 12}, {749, 557}, {13, 12}, {749, 557}},
                    ScaleCase{"UnscaledLayoutThatFits", {12, 12}, {800, 600}, {1, 1}, {691, 514}},
                    ScaleCase{"OnePixelTooNarrow", {13, 12}, {748, 557}, {748, 691}, {748, 556}},
                    ScaleCase{"OnePixelTooLow", {13, 12}, {749, 556}, {556, 514}, {747, 556}},
                    ScaleCase{"Screen640x480", {13, 12}, {638, 459}, {459, 514}, {617, 459}},
                    ScaleCase{"Screen1024x600AtOneAndAHalf", {13, 12}, {680, 385}, {385, 514}, {518, 385}},
                    ScaleCase{"NarrowAndTall", {13, 12}, {500, 1000}, {500, 691}, {500, 372}},
                    ScaleCase{"TwiceTheTextHeightOnALargeScreen", {26, 12}, {1918, 1418}, {26, 12}, {1497, 1114}},
                    ScaleCase{"NoRoomAtAll", {13, 12}, {0, -20}, {1, 4}, {173, 129}}),
    [](const testing::TestParamInfo<ScaleCase> &info) { return std::string(info.param.name); });

} // namespace
