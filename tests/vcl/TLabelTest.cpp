#include "PaintHost.h"
#include "TLabel.h"

#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TFont addressFont()
{
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.Height = -16;
    font.Color = -1;
    font.Style = fsBold;
    return font;
}

QSize textSize(const TFont &font, const QString &text)
{
    const QFontMetrics metrics(font.toQFont());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

DfmProperty property(const char *name, DfmValue value)
{
    return DfmProperty{QString::fromLatin1(name), std::move(value), 1};
}

DfmValue integer(qint64 value)
{
    DfmValue v;
    v.integer = value;
    return v;
}

DfmValue text(DfmValue::Kind kind, const QString &s)
{
    DfmValue v;
    v.kind = kind;
    v.text = s;
    return v;
}

DfmValue set(const QStringList &items)
{
    DfmValue v;
    v.kind = DfmValue::Kind::Set;
    v.items = items;
    return v;
}

TEST(TLabelSize, FollowsItsTextAndFontKeepingTheLeftEdge)
{
    TLabel label;
    label.SetBounds(24, 480, 5, 5);
    label.setFont(addressFont());
    const QString caption = QStringLiteral(" www.example.com/test");
    label.setCaption(caption);
    EXPECT_EQ(label.BoundsRect(), QRect(QPoint(24, 480), textSize(addressFont(), caption)));

    TFont bigger = addressFont();
    bigger.Height = -24;
    label.setFont(bigger);
    EXPECT_EQ(label.BoundsRect(), QRect(QPoint(24, 480), textSize(bigger, caption)));

    label.setCaption(QStringLiteral("x"));
    EXPECT_EQ(label.BoundsRect(), QRect(QPoint(24, 480), textSize(bigger, QStringLiteral("x"))));

    label.setCaption(QStringLiteral("R&&D &x"));
    EXPECT_EQ(label.Width(), textSize(bigger, QStringLiteral("R&D x")).width()) << "accelerator marks take no room";

    label.setCaption(QString());
    EXPECT_EQ(label.Width(), textSize(bigger, QStringLiteral(" ")).width()) << "an empty label keeps one space";
}

TEST(TLabelSize, StoredSizeGivesWayWhateverTheOrderOfTheProperties)
{
    TLabel label;
    // As the reader does: the properties one by one, then Loaded.
    label.beginLoading();
    for (const DfmProperty &p : {property("Left", integer(24)), property("Top", integer(480)),
                                 property("Width", integer(209)), property("Height", integer(19)),
                                 property("Caption", text(DfmValue::Kind::String, QStringLiteral(" a.b/c"))),
                                 property("Color", text(DfmValue::Kind::Identifier, QStringLiteral("clMaroon"))),
                                 property("Font.Color", integer(-1)), property("Font.Height", integer(-16)),
                                 property("Font.Name", text(DfmValue::Kind::String, QStringLiteral("Arial"))),
                                 property("Font.Style", set({QStringLiteral("fsBold")})),
                                 property("ParentColor", text(DfmValue::Kind::Identifier, QStringLiteral("False"))),
                                 property("ParentFont", text(DfmValue::Kind::Identifier, QStringLiteral("False"))),
                                 property("Width", integer(300))})
        ASSERT_TRUE(label.readProperty(p)) << p.name.toStdString();
    label.Loaded();
    EXPECT_EQ(label.BoundsRect(), QRect(QPoint(24, 480), textSize(addressFont(), QStringLiteral(" a.b/c"))));
    EXPECT_EQ(label.Color(), clMaroon);
    EXPECT_FALSE(label.ParentColor());
    EXPECT_FALSE(label.readProperty(property("WordWrap", text(DfmValue::Kind::Identifier, QStringLiteral("True")))));
}

TEST(TLabelSize, WithoutAutoSizeKeepsItsSize)
{
    TLabel label;
    label.setAutoSize(false);
    label.SetBounds(1, 2, 30, 40);
    label.setFont(addressFont());
    label.setCaption(QStringLiteral("a much longer text than thirty pixels"));
    EXPECT_EQ(label.BoundsRect(), QRect(1, 2, 30, 40));
}

TEST(TLabelSize, ScalingScalesTheFontAndResizesToTheText)
{
    TLabel label;
    label.SetBounds(24, 480, 209, 19);
    label.setFont(addressFont());
    label.setCaption(QStringLiteral(" www.example.com/test"));
    label.ScaleBy(13, 12);
    TFont scaled = addressFont();
    scaled.Height = -17; // 16 * 13 / 12 = 17.33
    EXPECT_EQ(label.Font().Height, -17);
    EXPECT_EQ(label.BoundsRect(), QRect(QPoint(26, 520), textSize(scaled, label.Caption())));
}

TEST(TLabelColour, FollowsTheParentUntilItHasItsOwn)
{
    PaintHost host;
    TLabel follower;
    TLabel own;
    own.setColor(clMaroon);
    host.add(follower);
    host.add(own);
    EXPECT_TRUE(follower.ParentColor());
    EXPECT_EQ(follower.Color(), clRed);
    host.setColor(clWhite);
    EXPECT_EQ(follower.Color(), clWhite);
    EXPECT_EQ(own.Color(), clMaroon);
}

TEST(TLabelDrawing, OpaqueInItsOwnColourWithBlackTextForNoColour)
{
    PaintHost host(400, 100);
    TLabel label;
    label.SetBounds(10, 10, 0, 0);
    label.setColor(clMaroon);
    label.setFont(addressFont());
    label.setCaption(QStringLiteral(" www.example.com/test"));
    host.add(label);
    const QImage seen = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = label.BoundsRect();
    const QRgb red = qRgb(255, 0, 0);
    const QRgb maroon = qRgb(128, 0, 0);
    int black = 0;
    for (int y = 0; y < seen.height(); ++y) {
        for (int x = 0; x < seen.width(); ++x) {
            const QRgb pixel = seen.pixel(x, y);
            if (!area.contains(x, y)) {
                ASSERT_EQ(pixel, red) << x << "," << y << " lies outside the label";
                continue;
            }
            // Text edges blend black into maroon; nothing of the host shows through.
            ASSERT_EQ(qGreen(pixel), 0) << x << "," << y;
            ASSERT_EQ(qBlue(pixel), 0) << x << "," << y;
            ASSERT_LE(qRed(pixel), 128) << x << "," << y;
            black += pixel == qRgb(0, 0, 0);
        }
    }
    EXPECT_EQ(seen.pixel(area.topLeft()), maroon) << "the leading space leaves the top-left corner plain";
    EXPECT_GT(black, 50) << "the text is drawn in black";
}

// The columns in which the text has ink.
std::pair<int, int> inkColumns(TBiDiMode mode)
{
    PaintHost host(400, 100);
    TLabel label;
    label.SetBounds(0, 0, 0, 0);
    label.setFont(addressFont());
    label.setCaption(QStringLiteral("   www.example.com/test"));
    host.add(label);
    label.setBiDiMode(mode);
    const QImage seen = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int first = label.Width();
    int last = -1;
    for (int x = 0; x < label.Width(); ++x) {
        for (int y = 0; y < label.Height(); ++y) {
            if (seen.pixel(x, y) == qRgb(0, 0, 0)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, label.Width() - 1 - last};
}

TEST(TLabelDrawing, RightToLeftReadingMovesTheLeadingSpacesToTheEnd)
{
    const int spaces = textSize(addressFont(), QStringLiteral("   ")).width();
    const auto [leftToRightStart, leftToRightEnd] = inkColumns(TBiDiMode::bdLeftToRight);
    EXPECT_GE(leftToRightStart, spaces);
    EXPECT_LT(leftToRightEnd, spaces);
    const auto [rightToLeftStart, rightToLeftEnd] = inkColumns(TBiDiMode::bdRightToLeftNoAlign);
    EXPECT_LT(rightToLeftStart, spaces);
    EXPECT_GE(rightToLeftEnd, spaces);
}

TEST(TLabelDrawing, TransparentLeavesWhatLiesBeneath)
{
    PaintHost host(400, 100);
    TLabel label;
    label.SetBounds(10, 10, 0, 0);
    label.setTransparent(true);
    label.setColor(clMaroon);
    label.setCaption(QStringLiteral("  "));
    ASSERT_GT(label.Width(), 2);
    host.add(label);
    const QImage seen = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(seen.pixel(label.Left() + 1, label.Top() + 1), qRgb(255, 0, 0));
}

} // namespace
