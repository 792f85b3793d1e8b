#include "TColor.h"

#include <QColor>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The layout's colours are 0x00BBGGRR, blue in the high byte.
TEST(TColorTest, NamedFixedColoursAreExactAndUnknownNamesHaveNone)
{
    struct Case
    {
        const char *name;
        QColor colour;
    };
    const std::vector<Case> cases{
        {"clMaroon", QColor(128, 0, 0)}, {"clRed", QColor(255, 0, 0)},   {"clNavy", QColor(0, 0, 128)},
        {"clOlive", QColor(128, 128, 0)}, {"clSilver", QColor(192, 192, 192)}, {"clBlack", QColor(0, 0, 0)},
        {"clWhite", QColor(255, 255, 255)},
    };
    for (const Case &c : cases) {
        const std::optional<TColor> colour = identToColor(QString::fromLatin1(c.name));
        ASSERT_TRUE(colour.has_value()) << c.name;
        EXPECT_EQ(colorToQColor(*colour), c.colour) << c.name;
    }
    EXPECT_EQ(identToColor(QStringLiteral("clMauve")), std::nullopt);
    EXPECT_EQ(identToColor(QStringLiteral("Maroon")), std::nullopt);
}

TEST(TColorTest, ANumberIsAColourByItsBytes)
{
    EXPECT_EQ(colorToQColor(static_cast<TColor>(0x00336699)), QColor(0x99, 0x66, 0x33));
}

} // namespace
