#include "PaintHost.h"
#include "TGauge.h"

#include "Exception.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr QRgb black = 0xFF000000;
constexpr QRgb white = 0xFFFFFFFF;

TFont gaugeFont()
{
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.Height = -20;
    font.Color = clWindowFrame;
    return font;
}

// Gauge1 as the layout has it, on a host of another colour.
struct Fixture
{
    Fixture()
    {
        gauge.SetBounds(32, 20, 625, 60);
        gauge.setColor(clRed);
        gauge.setFont(gaugeFont());
        gauge.setMaxValue(110);
        host.add(gauge);
    }

    QImage grabGauge() { return host.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(gauge.BoundsRect()); }

    PaintHost host{700, 100};
    TGauge gauge;
};

TEST(TGaugeValue, PercentageAndBarEndOfEveryScore)
{
    Fixture fixture;
    const std::vector<std::pair<int, int>> table{{0, 0},   {1, 0},   {2, 1},   {10, 9},  {11, 10}, {54, 49},
                                                 {55, 50}, {56, 50}, {100, 90}, {109, 99}, {110, 100}};
    for (const auto &[score, percent] : table) {
        fixture.gauge.setProgress(score);
        EXPECT_EQ(fixture.gauge.percentage(), percent) << score;
    }
    for (int score = 0; score <= 110; ++score) {
        fixture.gauge.setProgress(score);
        const int percent = 10 * score / 11;
        EXPECT_EQ(fixture.gauge.percentage(), percent) << score;
        EXPECT_EQ(fixture.gauge.barEnd(), percent * 624 / 100) << score;
    }
}

TEST(TGaugeValue, EmptyScaleShowsNothingDone)
{
    TGauge gauge;
    gauge.SetBounds(0, 0, 100, 20);
    gauge.setMaxValue(0);
    gauge.setProgress(5);
    EXPECT_EQ(gauge.Progress(), 0);
    EXPECT_EQ(gauge.percentage(), 0);
    EXPECT_EQ(gauge.barEnd(), 0);
}

TEST(TGaugeValue, ProgressIsClampedAndRepaintsOnlyWhenThePercentageChanges)
{
    Fixture fixture;
    fixture.host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixture.host));
    PaintHost::flushPaints();
    struct Step
    {
        int set;
        int progress;
        bool repaint;
    };
    const std::vector<Step> steps{
        {1, 1, false},    // still 0 %
        {1, 1, false},
        {2, 2, true},     // 1 %
        {-5, 0, true},
        {-5, 0, false},   // clamped to what it has
        {500, 110, true},
        {110, 110, false},
        {109, 109, true}, // 99 %
    };
    for (const Step &step : steps) {
        const int before = fixture.host.paintCount();
        fixture.gauge.setProgress(step.set);
        PaintHost::flushPaints();
        EXPECT_EQ(fixture.gauge.Progress(), step.progress) << step.set;
        EXPECT_EQ(fixture.host.paintCount() > before, step.repaint) << step.set;
    }
    fixture.gauge.setMaxValue(50);
    EXPECT_EQ(fixture.gauge.Progress(), 50);
    fixture.gauge.setMinValue(60);
    EXPECT_EQ(fixture.gauge.Progress(), 60);
}

struct Look
{
    int score;
    const char *text;
    int lastBarColumn; // 0: no bar
};

void expectLook(const QImage &seen, const Look &look)
{
    const QString text = QString::fromLatin1(look.text);
    ASSERT_EQ(seen.size(), QSize(625, 60));
    for (int x = 0; x < 625; ++x)
        ASSERT_TRUE(seen.pixel(x, 0) == black && seen.pixel(x, 59) == black) << "frame at column " << x;
    for (int y = 0; y < 60; ++y)
        ASSERT_TRUE(seen.pixel(0, y) == black && seen.pixel(624, y) == black) << "frame at row " << y;

    QFont font = gaugeFont().toQFont();
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    const QRect textBox((624 - metrics.horizontalAdvance(text)) / 2, (59 - metrics.height()) / 2,
                        metrics.horizontalAdvance(text), metrics.height());

    int whiteGlyphPixels = 0;
    int blackGlyphPixels = 0;
    for (int y = 1; y < 59; ++y) {
        for (int x = 1; x < 624; ++x) {
            const QRgb beneath = x <= look.lastBarColumn ? black : white;
            const QRgb pixel = seen.pixel(x, y);
            if (pixel == beneath)
                continue;
            ASSERT_EQ(pixel, beneath ^ 0x00FFFFFF) << x << "," << y << ": neither the bar nor its complement";
            ASSERT_TRUE(textBox.contains(x, y)) << x << "," << y << " is inverted outside the text";
            (pixel == white ? whiteGlyphPixels : blackGlyphPixels) += 1;
        }
    }
    const bool textOnBar = textBox.left() <= look.lastBarColumn;
    const bool textOffBar = textBox.right() > look.lastBarColumn;
    EXPECT_EQ(whiteGlyphPixels > 20, textOnBar) << look.score << ": white text on the bar";
    EXPECT_EQ(blackGlyphPixels > 20, textOffBar) << look.score << ": black text off the bar";
}

TEST(TGaugeDrawing, FinalScoresAsTheUserSeesThem)
{
    const std::vector<Look> looks{
        {0, "0%", 0},
        {1, "0%", 0},
        {2, "1%", 5},
        {55, "50%", 311},
        {110, "100%", 623},
    };
    for (const Look &look : looks) {
        Fixture fixture;
        fixture.gauge.setProgress(look.score);
        expectLook(fixture.grabGauge(), look);
    }
}

TEST(TGaugeDrawing, SameWhateverColourLiesBehind)
{
    Fixture fixture;
    fixture.gauge.setProgress(55);
    const QImage onRed = fixture.grabGauge();
    fixture.host.setColor(clMaroon);
    EXPECT_EQ(fixture.grabGauge(), onRed);
}

TEST(TGaugeDrawing, NoTextWhenShowTextIsOff)
{
    Fixture fixture;
    fixture.gauge.setShowText(false);
    const QImage seen = fixture.grabGauge();
    EXPECT_EQ(seen.copy(1, 1, 623, 58), [] {
        QImage white(623, 58, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }());
}

TEST(TGaugeProperties, OnlyTheHorizontalBarIsDrawn)
{
    TGauge gauge;
    DfmProperty kind{QStringLiteral("Kind"), {}, 7};
    kind.value.kind = DfmValue::Kind::Identifier;
    kind.value.text = QStringLiteral("gkHorizontalBar");
    EXPECT_TRUE(gauge.readProperty(kind));
    kind.value.text = QStringLiteral("gkPie");
    EXPECT_THROW(gauge.readProperty(kind), EReadError);
}

TEST(TGaugeProperties, WithoutABorderTheBarSpansTheWholeGauge)
{
    TGauge gauge;
    gauge.SetBounds(0, 0, 625, 60);
    DfmProperty border{QStringLiteral("BorderStyle"), {}, 3};
    border.value.kind = DfmValue::Kind::Identifier;
    border.value.text = QStringLiteral("bsNone");
    ASSERT_TRUE(gauge.readProperty(border));
    gauge.setShowText(false);
    gauge.setProgress(50);
    EXPECT_EQ(gauge.barEnd(), 313); // half of 625 + 1
    const QImage seen = gauge.render();
    EXPECT_EQ(seen.pixel(0, 0), black);
    EXPECT_EQ(seen.pixel(312, 0), black);
    EXPECT_EQ(seen.pixel(313, 0), white);
    EXPECT_EQ(seen.pixel(624, 59), white);
}

} // namespace
