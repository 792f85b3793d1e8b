#include "FormTestSupport.h"
#include "TGauge.h"
#include "TSpeedButton.h"

#include <QImage>
#include <QtGlobal>

#include <cmath>
#include <set>

namespace {

constexpr QRgb black = 0xFF000000;
constexpr QRgb white = 0xFFFFFFFF;
constexpr int glyphBlue = 0x80;

// Every pixel of the picture names its own column and row, so a pixel on the screen
// tells which picture pixel it came from; blending would yield a colour outside it.
QImage codedGlyph()
{
    QImage glyph(82, 88, QImage::Format_RGB32);
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            glyph.setPixel(x, y, qRgb(x, y, glyphBlue));
    return glyph;
}

// The ratio the run was started with; the form must report it, or nothing is tested.
qreal requestedRatio()
{
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1.0 : factor.toDouble();
}

// A form with a face button and a gauge at odd positions, so that their edges fall
// between device pixels at a ratio of 1.5.
class HiDpi : public testing::Test
{
protected:
    void SetUp() override
    {
        form.setClientSize(760, 240);
        form.setColor(clWhite);
        button = static_cast<TSpeedButton *>(form.InsertComponent(std::make_unique<TSpeedButton>()));
        button->SetBounds(17, 9, 91, 99);
        button->setTransparent(false);
        button->setGlyph(codedGlyph());
        gauge = static_cast<TGauge *>(form.InsertComponent(std::make_unique<TGauge>()));
        gauge->SetBounds(33, 141, 625, 60);
        TFont font;
        font.Name = QStringLiteral("Arial");
        font.Height = -20;
        gauge->setFont(font);
        gauge->setProgress(50);
        showAndActivate(form);
        shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ratio = form.devicePixelRatioF();
    }

    int device(int logical) const { return qRound(logical * ratio); }
    // The device pixels a logical rectangle covers, each edge rounded on its own.
    QRect device(const QRect &logical) const
    {
        return QRect(QPoint(device(logical.left()), device(logical.top())),
                     QPoint(device(logical.right() + 1) - 1, device(logical.bottom() + 1) - 1));
    }

    TestForm form;
    TSpeedButton *button = nullptr;
    TGauge *gauge = nullptr;
    QImage shown;
    qreal ratio = 1;
};

TEST_F(HiDpi, WindowIsLargerByTheRatioAndKeepsItsLayout)
{
    ASSERT_EQ(ratio, requestedRatio());
    EXPECT_EQ(shown.devicePixelRatio(), ratio);
    EXPECT_EQ(shown.size(), QSize(device(760), device(240)));
    EXPECT_EQ(form.size(), QSize(760, 240));
    EXPECT_EQ(button->BoundsRect(), QRect(17, 9, 91, 99));
    EXPECT_EQ(gauge->BoundsRect(), QRect(33, 141, 625, 60));
}

// Nearest-neighbour scaling: each picture pixel becomes a block of whole device pixels,
// ratio wide where the ratio is whole, alternately one and two wide at 1.5.
TEST_F(HiDpi, FacePicturePixelsBecomeSolidBlocks)
{
    const QRect bounds = button->BoundsRect();
    const QPoint origin = bounds.topLeft() + TSpeedButton::glyphOrigin(bounds.size(), QSize(82, 88), false);
    const QRect area = device(QRect(origin, QSize(82, 88)));
    const QRgb face = shown.pixel(device(button->Left() + 3), device(button->Top() + 3));
    std::set<int> widths;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int previous = -1;
        int run = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            const int column = int((x - area.left()) / ratio);
            const int line = int((y - area.top()) / ratio);
            if (column == 0 && line == 87 && pixel == face)
                continue; // the picture's key colour lets the face through
            ASSERT_EQ(qBlue(pixel), glyphBlue) << "blended at " << x << "," << y;
            ASSERT_EQ(qRed(pixel), column) << x << "," << y;
            ASSERT_EQ(qGreen(pixel), line) << x << "," << y;
            if (qRed(pixel) == previous) {
                ++run;
                continue;
            }
            if (previous > 0)
                widths.insert(run);
            previous = qRed(pixel);
            run = 1;
        }
    }
    const std::set<int> expected = ratio == std::floor(ratio) ? std::set<int>{int(ratio)}
                                                              : std::set<int>{int(ratio), int(ratio) + 1};
    EXPECT_EQ(widths, expected);
    EXPECT_NE(qBlue(shown.pixel(area.left() - 1, area.top())), glyphBlue) << "the picture starts where expected";
    EXPECT_NE(qBlue(shown.pixel(area.right() + 1, area.bottom())), glyphBlue) << "and ends there";
}

TEST_F(HiDpi, GaugeBarEndsOnItsDeviceColumnAndEveryPixelIsBlackOrWhite)
{
    const QRect bounds = gauge->BoundsRect();
    const QRect area = device(bounds);
    std::set<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(shown.pixel(x, y));
    EXPECT_EQ(colours, (std::set<QRgb>{black, white})) << "no smoothed bar edge or glyph";

    // Just inside the border, above the text.
    const int row = device(bounds.top() + 2);
    const int end = device(bounds.left() + gauge->barEnd());
    EXPECT_EQ(shown.pixel(end - 1, row), black);
    EXPECT_EQ(shown.pixel(end, row), white);
    EXPECT_EQ(shown.pixel(area.right() - device(1) - 1, row), white);
    EXPECT_EQ(shown.pixel(area.right(), row), black) << "the border";
}

// The window shows the gauge drawn at the device's own resolution, not its logical
// picture pixel-doubled.
TEST_F(HiDpi, GaugeIsDrawnAtTheDeviceResolution)
{
    const QImage picture = gauge->render(ratio).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(picture.size(), QSize(device(625), device(60)));
    const QRect bounds = gauge->BoundsRect();
    EXPECT_EQ(shown.copy(QRect(device(bounds).topLeft(), picture.size())), picture);
    const QImage doubled = gauge->render(1).convertToFormat(QImage::Format_RGB32).scaled(picture.size());
    EXPECT_EQ(picture == doubled, ratio == 1);
}

} // namespace
