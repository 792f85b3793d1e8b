#include "WorkAreaFit.h"

#include <QRect>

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

} // namespace
