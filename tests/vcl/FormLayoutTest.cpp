#include "FormTestSupport.h"
#include "TMemo.h"
#include "TRadioButton.h"
#include "TSpeedButton.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

struct ScaleCase
{
    const char *name;
    const char *fontName;
    int pixelsPerInch;
    int measuredTextHeight;
    int formFontHeight; // after the resolution is applied
    QSize clientSize;
    QRect memoBounds;
    int memoFontHeight;
};

class FormScaleTest : public testing::TestWithParam<ScaleCase>
{
};

TEST_P(FormScaleTest, ScalesControlsAndClientSizeByTheMeasuredTextHeight)
{
    const ScaleCase &row = GetParam();
    const QString text = QStringLiteral(R"(object Form1: TForm1
  ClientHeight = 514
  ClientWidth = 691
  Font.Height = -11
  Font.Name = '%1'
  Scaled = False
  object Memo1: TMemo
    Left = 32
    Top = 48
    Width = 625
    Height = 169
    Font.Height = -19
    Font.Name = 'Liberation Sans'
  end
  object rb1: TRadioButton
    Left = 40
    Top = 232
    Width = 609
    Height = 17
  end
end
)")
                             .arg(QLatin1String(row.fontName));
    TestForm form;
    readForm(form, DfmParser::parse(text));
    form.scaleToScreen(row.pixelsPerInch);

    auto *memo = dynamic_cast<TMemo *>(form.FindComponent(QStringLiteral("Memo1")));
    auto *radio = dynamic_cast<TRadioButton *>(form.FindComponent(QStringLiteral("rb1")));
    ASSERT_TRUE(memo && radio);
    EXPECT_EQ(form.Font().Height, row.formFontHeight);
    EXPECT_EQ(TForm::measureTextHeight(form.Font()), row.measuredTextHeight);
    EXPECT_EQ(QSize(form.ClientWidth(), form.ClientHeight()), row.clientSize);
    EXPECT_EQ(form.size(), row.clientSize);
    EXPECT_EQ(memo->BoundsRect(), row.memoBounds);
    EXPECT_EQ(memo->geometry(), row.memoBounds);
    EXPECT_EQ(memo->Font().Height, row.memoFontHeight);
    EXPECT_EQ(radio->Font().Height, row.formFontHeight) << "a font taken from the form is not scaled twice";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FormScaleTest,
    testing::Values(ScaleCase{"Measured12", "Liberation Sans", 96, 12, -11, {691, 514}, {32, 48, 625, 169}, -19},
                    ScaleCase{"Measured13", "DejaVu Sans", 96, 13, -11, {749, 557}, {35, 52, 677, 183}, -21},
                    ScaleCase{"At120PixelsPerInch", "DejaVu Sans", 120, 16, -14, {921, 685}, {43, 64, 833, 225}, -25}),
    [](const testing::TestParamInfo<ScaleCase> &info) { return std::string(info.param.name); });

struct RoomCase
{
    QSize room;
    QSize clientSize;
    QRect memoBounds;
    int memoFontHeight;
};

// Laid out for one room after another, the form is each time what the stored layout gives
// for that room: a room it fits in gives the size it has at its own scale again, to the pixel.
TEST(FormFitTest, LaidOutForEachRoomFromTheStoredLayout)
{
    const QString text = QStringLiteral(R"(object Form1: TForm1
  ClientHeight = 514
  ClientWidth = 691
  Font.Height = -11
  Font.Name = 'DejaVu Sans'
  PixelsPerInch = 96
  TextHeight = 12
  object Memo1: TMemo
    Left = 32
    Top = 48
    Width = 625
    Height = 169
    Font.Height = -19
    Font.Name = 'Liberation Sans'
  end
end
)");
    TestForm form;
    readForm(form, DfmParser::parse(text));
    form.scaleToScreen(96);
    auto *memo = dynamic_cast<TMemo *>(form.FindComponent(QStringLiteral("Memo1")));
    ASSERT_TRUE(memo);
    const std::vector<RoomCase> rooms{
        {{1278, 1003}, {749, 557}, {35, 52, 677, 183}, -21},
        {{638, 459}, {617, 459}, {29, 43, 558, 151}, -17},
        {{680, 385}, {518, 385}, {24, 36, 468, 127}, -14},
        {{638, 459}, {617, 459}, {29, 43, 558, 151}, -17},
        {{749, 557}, {749, 557}, {35, 52, 677, 183}, -21},
    };
    for (const RoomCase &row : rooms) {
        form.fitLayoutInto(row.room);
        SCOPED_TRACE(testing::Message() << "room " << row.room.width() << "x" << row.room.height());
        EXPECT_EQ(QSize(form.ClientWidth(), form.ClientHeight()), row.clientSize);
        EXPECT_EQ(memo->BoundsRect(), row.memoBounds);
        EXPECT_EQ(memo->Font().Height, row.memoFontHeight);
        EXPECT_EQ(form.Font().Height, -11) << "the window font follows the resolution alone";
    }
}

constexpr const char *colourLayout = R"(object Form1: TForm1
  ClientHeight = 120
  ClientWidth = 200
  Color = clMaroon
  Font.Name = 'Liberation Sans'
  object Memo1: TMemo
    Left = 0
    Top = 0
    Width = 200
    Height = 40
  end
  object rb1: TRadioButton
    Left = 0
    Top = 50
    Width = 200
    Height = 20
    Caption = 'rb1'
  end
  object rb2: TRadioButton
    Left = 0
    Top = 80
    Width = 200
    Height = 20
    Caption = 'rb2'
    Visible = False
  end
end
)";

TEST(FormColorTest, NewColourReachesEveryParentColorControlHiddenOnesIncluded)
{
    TestForm form;
    readForm(form, layout(colourLayout));
    auto *memo = dynamic_cast<TMemo *>(form.FindComponent(QStringLiteral("Memo1")));
    auto *rb1 = dynamic_cast<TRadioButton *>(form.FindComponent(QStringLiteral("rb1")));
    auto *rb2 = dynamic_cast<TRadioButton *>(form.FindComponent(QStringLiteral("rb2")));
    ASSERT_TRUE(memo && rb1 && rb2);
    showAndActivate(form);

    form.setColor(clRed);
    EXPECT_EQ(rb1->Color(), clRed);
    EXPECT_EQ(rb2->Color(), clRed);
    EXPECT_EQ(memo->Color(), clWindow) << "a text box keeps its own colour";

    // Shown again, the hidden option shows the colour it followed meanwhile.
    rb2->setVisible(true);
    const QImage shown = rb2->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() / 2), QColor(255, 0, 0));
    const QImage window = form.grab().toImage();
    EXPECT_EQ(window.pixelColor(100, 45), QColor(255, 0, 0)) << "the client area is repainted";
}

class CountingForm : public TestForm
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        TestForm::paintEvent(event);
    }
};

class CountingRadioButton : public TRadioButton
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        TRadioButton::paintEvent(event);
    }
};

TEST(FormColorTest, TheColourItAlreadyHasRepaintsNothing)
{
    CountingForm form;
    form.setClientSize(200, 100);
    auto *radio = dynamic_cast<CountingRadioButton *>(form.InsertComponent(std::make_unique<CountingRadioButton>()));
    radio->SetBounds(10, 10, 100, 20);
    form.setColor(clMaroon);
    showAndActivate(form);
    ASSERT_TRUE(waitFor([&] { return form.paints > 0 && radio->paints > 0; }));

    const int formPaints = form.paints;
    const int radioPaints = radio->paints;
    form.setColor(clRed);
    ASSERT_TRUE(waitFor([&] { return form.paints > formPaints && radio->paints > radioPaints; }));

    const int formPaintsAfter = form.paints;
    const int radioPaintsAfter = radio->paints;
    form.setColor(clRed);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.paints, formPaintsAfter);
    EXPECT_EQ(radio->paints, radioPaintsAfter);
}

TEST(FormPaintTest, PaintsVisibleControlsInCreationOrderEachClippedToItsRectangle)
{
    TestForm form;
    form.setClientSize(200, 100);
    form.setColor(clWhite);
    auto *lower = dynamic_cast<RecordingControl *>(
        form.InsertComponent(std::make_unique<RecordingControl>(clRed, QRect(10, 10, 40, 40))));
    auto *upper = dynamic_cast<RecordingControl *>(
        form.InsertComponent(std::make_unique<RecordingControl>(clBlack, QRect(30, 30, 40, 40))));
    form.InsertComponent(std::make_unique<RecordingControl>(clMaroon, QRect(120, 10, 40, 40)))->Name = "hidden";
    dynamic_cast<TControl *>(form.FindComponent(QStringLiteral("hidden")))->setVisible(false);
    showAndActivate(form);

    QImage image = form.grab().toImage();
    EXPECT_EQ(image.pixelColor(15, 15), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(35, 35), QColor(0, 0, 0)) << "the later control lies above";
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 255, 255)) << "painting stays inside the control";
    EXPECT_EQ(image.pixelColor(75, 75), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(130, 20), QColor(255, 255, 255)) << "a hidden control is not painted";

    upper->setVisible(false);
    EXPECT_TRUE(waitFor([&] { return form.grab().toImage().pixelColor(35, 35) == QColor(255, 0, 0); }));
    EXPECT_TRUE(lower->Visible());
}

struct CoverCase
{
    const char *name;
    std::function<std::unique_ptr<TGraphicControl>(QRect under)> make;
    bool shows;
};

void PrintTo(const CoverCase &cover, std::ostream *os)
{
    *os << cover.name;
}

class FormShowingTest : public testing::TestWithParam<CoverCase>
{
};

std::unique_ptr<TGraphicControl> face(QRect bounds, bool visible)
{
    auto button = std::make_unique<TSpeedButton>();
    button->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    button->setVisible(visible);
    return button;
}

// A control is on screen (for the focus, the hints and assistive technology) as the form
// paints it: only a visible opaque control that covers it whole hides it.
TEST_P(FormShowingTest, OnlyAnOpaqueCoverHidesAControl)
{
    TestForm form;
    form.setClientSize(200, 100);
    const QRect under(10, 10, 40, 40);
    auto *lower = dynamic_cast<RecordingControl *>(form.InsertComponent(std::make_unique<RecordingControl>(clRed, under)));
    form.InsertComponent(GetParam().make(under));
    EXPECT_EQ(form.isShowing(lower), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, FormShowingTest,
    testing::Values(CoverCase{"OpaqueWhole", [](QRect under) { return face(under.adjusted(-1, -1, 1, 1), true); }, false},
                    CoverCase{"OpaqueHidden", [](QRect under) { return face(under, false); }, true},
                    CoverCase{"OpaquePart", [](QRect under) { return face(under.adjusted(5, 0, 0, 0), true); }, true},
                    CoverCase{"SeeThroughWhole",
                              [](QRect under) -> std::unique_ptr<TGraphicControl> {
                                  return std::make_unique<RecordingControl>(clBlack, under.adjusted(-1, -1, 1, 1));
                              },
                              true}),
    [](const testing::TestParamInfo<CoverCase> &info) { return std::string(info.param.name); });

struct ReadingOrderCase
{
    const char *name;
    bool systemIsRightToLeft;
    const char *text;
    bool looksDifferent;
};

class FormReadingOrderTest : public testing::TestWithParam<ReadingOrderCase>
{
};

// A text as a title bar shows it: laid out left to right.
QImage drawnLeftToRight(const QString &text)
{
    QImage image(300, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    return image;
}

// Right-to-left reading order moves only the neutral characters at a text's ends, and
// only where the system writes right to left; marks and alignment stay where they are.
TEST_P(FormReadingOrderTest, RightToLeftReadingOnlyWhereTheSystemWritesRightToLeft)
{
    const ReadingOrderCase &row = GetParam();
    TestForm form;
    readForm(form, layout(R"(object Form1: TForm1
  ClientHeight = 80
  ClientWidth = 300
  BiDiMode = bdRightToLeftNoAlign
  Font.Name = 'Liberation Sans'
  ParentBiDiMode = False
  object Memo1: TMemo
    Left = 0
    Top = 0
    Width = 300
    Height = 40
    Alignment = taCenter
  end
  object rb1: TRadioButton
    Left = 0
    Top = 50
    Width = 300
    Height = 20
  end
end
)"));
    auto *memo = dynamic_cast<TMemo *>(form.FindComponent(QStringLiteral("Memo1")));
    auto *radio = dynamic_cast<TRadioButton *>(form.FindComponent(QStringLiteral("rb1")));
    ASSERT_TRUE(memo && radio);
    memo->setText(QString::fromUtf8(row.text));
    radio->setCaption(QString::fromUtf8(row.text));
    form.setCaption(QString::fromUtf8(row.text));
    form.applyBiDiMode(false);
    showAndActivate(form);
    memo->clearFocus(); // no caret in the pictures
    const QImage memoLeftToRight = memo->grab().toImage();
    const QImage radioLeftToRight = radio->grab().toImage();

    form.applyBiDiMode(row.systemIsRightToLeft);
    EXPECT_EQ(radio->UseRightToLeftReading(), row.systemIsRightToLeft);
    EXPECT_EQ(memo->grab().toImage() != memoLeftToRight, row.looksDifferent);
    const QImage radioNow = radio->grab().toImage();
    EXPECT_EQ(radioNow != radioLeftToRight, row.looksDifferent);
    EXPECT_EQ(radioNow.copy(0, 0, 16, radioNow.height()), radioLeftToRight.copy(0, 0, 16, radioNow.height()))
        << "the mark stays at the left";
    EXPECT_EQ(drawnLeftToRight(form.windowTitle()) != drawnLeftToRight(form.Caption()), row.looksDifferent)
        << "the title";
    EXPECT_EQ(memo->Alignment(), TAlignment::taCenter);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, FormReadingOrderTest,
    testing::Values(ReadingOrderCase{"LeftToRightSystem", false, "1) Да ?", false},
                    ReadingOrderCase{"RightToLeftSystemNeutralEnds", true, "1) Да ?", true},
                    ReadingOrderCase{"RightToLeftSystemLettersOnly", true, "Да нет", false}),
    [](const testing::TestParamInfo<ReadingOrderCase> &info) { return std::string(info.param.name); });

} // namespace
