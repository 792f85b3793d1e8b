// The first screen of the test window as its stored layout and the first activation leave
// it: every control's place, look and text, the focus, the option group, typing, and the
// pixels of the faces and of the window while it is red.
#include "DfmParser.h"
#include "Form1Fixture.h"
#include "PropertyValue.h"
#include "RussianQuestionnaire.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTextEdit>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace {

// The score line as the layout stores it: no step has written the score yet.
const QString unscored = QStringLiteral("Me\nm\no3");

// The layout's numbers are for a window font whose text height measures 12; the form
// scales them by the height it measures, to the nearest pixel, a half rounding up.
struct LayoutScale
{
    int measured = 12;

    int operator()(int value) const
    {
        const int magnitude = (2 * (value < 0 ? -value : value) * measured + 12) / 24;
        return value < 0 ? -magnitude : magnitude;
    }
    QRect operator()(const QRect &stored) const
    {
        const int left = (*this)(stored.left());
        const int top = (*this)(stored.top());
        return {left, top, (*this)(stored.left() + stored.width()) - left, (*this)(stored.top() + stored.height()) - top};
    }
};

LayoutScale layoutScale(const TForm &form)
{
    return {TForm::measureTextHeight(form.Font())};
}

// The window's stored layout as the program carries it.
const DfmObject &storedLayout()
{
    static const DfmObject layout = [] {
        QFile resource(QStringLiteral(":/TFORM1"));
        if (!resource.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "the stored layout TFORM1 is missing";
        return DfmParser::parse(QString::fromUtf8(resource.readAll()));
    }();
    return layout;
}

const DfmProperty *storedProperty(const DfmObject &object, const char *name)
{
    const auto found = std::find_if(object.properties.begin(), object.properties.end(),
                                    [name](const DfmProperty &property) { return property.name == QLatin1String(name); });
    return found == object.properties.end() ? nullptr : &*found;
}

const DfmObject &storedControl(const char *name)
{
    const std::vector<DfmObject> &controls = storedLayout().children;
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [name](const DfmObject &control) { return control.name == QLatin1String(name); });
    if (found == controls.end()) {
        ADD_FAILURE() << name << " is not in the stored layout";
        return storedLayout();
    }
    return *found;
}

int storedInteger(const DfmObject &object, const char *name)
{
    const DfmProperty *property = storedProperty(object, name);
    if (!property)
        ADD_FAILURE() << object.name.toStdString() << " stores no " << name;
    return property ? PropertyValue::toInteger(*property) : 0;
}

QRect storedRect(const DfmObject &control)
{
    return {storedInteger(control, "Left"), storedInteger(control, "Top"), storedInteger(control, "Width"),
            storedInteger(control, "Height")};
}

// A control's font as stored, or the window's where it keeps its parent's.
struct StoredFont
{
    TFont font;
    bool fromWindow; // the window's font: not scaled
};

StoredFont storedFont(const DfmObject &control)
{
    const DfmProperty *parentFont = storedProperty(control, "ParentFont");
    const bool own = parentFont && !PropertyValue::toBoolean(*parentFont);
    const DfmObject &holder = own ? control : storedLayout();
    TFont font;
    for (const DfmProperty &property : holder.properties)
        PropertyValue::readFontProperty(property, font);
    return {font, !own};
}

// One control after creation and first activation: what the stored layout does not say.
// Labels size themselves to their text, so only their left and top edges are the layout's.
struct ControlRow
{
    const char *name;
    bool autoSize;
    TColor colorUnlessStored; // the class's own, or the window's for an option
    const char *text;         // UTF-8; nullptr for controls without text
};

const ControlRow controlRows[] = {
    {"SpeedButton1", false, clBtnFace, nullptr},
    {"SpeedButton2", false, clBtnFace, nullptr},
    {"Gauge1", false, clBtnFace, nullptr},
    {"Label1", true, clBtnFace, " www.example.com/maniac"},
    {"Label2", true, clBtnFace, " www.example.net/homepage"},
    {"Memo1", false, clWindow, "Что тебя раздражает в этой программе ?"},
    {"rb1", false, clMaroon, "1) Цвет"},
    {"rb2", false, clMaroon, "2) Прозрачность"},
    {"rb3", false, clMaroon, "3) Морда, на которую нужно нажимать"},
    {"rb4", false, clMaroon, "4) Шрифт"},
    {"rb5", false, clMaroon, "5) Всё"},
    {"Memo2", false, clWindow, "Вопрос:1"},
    {"Memo3", false, clWindow, "Me\nm\no3"},
};

void PrintTo(const ControlRow &row, std::ostream *os)
{
    *os << row.name;
}

std::optional<QString> shownText(const TControl &control)
{
    if (const auto *memo = dynamic_cast<const TMemo *>(&control))
        return memo->Text();
    if (const auto *option = dynamic_cast<const TRadioButton *>(&control))
        return option->Caption();
    if (const auto *label = dynamic_cast<const TLabel *>(&control))
        return label->Caption();
    return std::nullopt;
}

// The colours a windowed control paints with: its background and its text.
std::pair<QColor, QColor> paletteColours(QWidget &widget)
{
    if (qobject_cast<QTextEdit *>(&widget))
        return {widget.palette().color(QPalette::Base), widget.palette().color(QPalette::Text)};
    return {widget.palette().color(QPalette::Window), widget.palette().color(QPalette::WindowText)};
}

class WindowLayoutTest : public Form1Fixture, public testing::WithParamInterface<ControlRow>
{
};

TEST_P(WindowLayoutTest, ControlAsTheLayoutGivesIt)
{
    const ControlRow &row = GetParam();
    auto *control = dynamic_cast<TControl *>(form().FindComponent(QString::fromLatin1(row.name)));
    ASSERT_NE(control, nullptr);
    const DfmObject &stored = storedControl(row.name);
    const LayoutScale scale = layoutScale(form());
    const TFont &font = control->Font();
    const auto [storedFont, fromWindow] = ::storedFont(stored);
    const DfmProperty *storedColor = storedProperty(stored, "Color");
    const TColor color = storedColor ? PropertyValue::toColor(*storedColor) : row.colorUnlessStored;
    const DfmProperty *storedVisible = storedProperty(stored, "Visible");
    const bool visible = !storedVisible || PropertyValue::toBoolean(*storedVisible);
    const bool bold = storedFont.Style & fsBold;

    EXPECT_EQ(font.Name, storedFont.Name);
    EXPECT_EQ(font.Height, fromWindow ? storedFont.Height : scale(storedFont.Height));
    EXPECT_EQ(bool(font.Style & fsBold), bold);
    EXPECT_EQ(colorToQColor(font.Color), colorToQColor(storedFont.Color));
    EXPECT_EQ(colorToQColor(control->Color()), colorToQColor(color));
    EXPECT_EQ(control->Visible(), visible);

    QRect expected = scale(storedRect(stored));
    if (row.autoSize) {
        const QFontMetrics metrics(font.toQFont());
        expected.setSize({metrics.horizontalAdvance(QString::fromUtf8(row.text)), metrics.height()});
    }
    EXPECT_EQ(control->BoundsRect(), expected);
    EXPECT_TRUE(form().rect().contains(control->BoundsRect())) << "inside the client area";

    const std::optional<QString> text = shownText(*control);
    EXPECT_EQ(text.has_value(), row.text != nullptr);
    if (text && row.text) {
        EXPECT_EQ(*text, QString::fromUtf8(row.text));
    }

    auto *windowed = dynamic_cast<TWinControl *>(control);
    if (!windowed)
        return;
    QWidget *widget = windowed->widget();
    EXPECT_EQ(widget->geometry(), expected);
    EXPECT_EQ(widget->isVisible(), visible);
    EXPECT_EQ(widget->font().family(), font.Name);
    EXPECT_EQ(widget->font().pixelSize(), std::abs(font.Height));
    EXPECT_EQ(widget->font().bold(), bold);
    const auto [background, foreground] = paletteColours(*widget);
    EXPECT_EQ(background, colorToQColor(color));
    EXPECT_EQ(foreground, colorToQColor(storedFont.Color));
    if (auto *option = dynamic_cast<TRadioButton *>(control)) {
        EXPECT_TRUE(option->text().contains(option->Caption())) << option->text().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(FirstScreen, WindowLayoutTest, testing::ValuesIn(controlRows),
                         [](const testing::TestParamInfo<ControlRow> &info) { return std::string(info.param.name); });

using WindowSettingsTest = Form1Fixture;

TEST_F(WindowSettingsTest, FixedTranslucentToolWindowOfTheScaledClientSize)
{
    const LayoutScale scale = layoutScale(form());
    const QSize client(scale(storedInteger(storedLayout(), "ClientWidth")), scale(storedInteger(storedLayout(), "ClientHeight")));
    EXPECT_EQ(form().size(), client);
    EXPECT_EQ(QSize(form().ClientWidth(), form().ClientHeight()), client);
    EXPECT_EQ(form().minimumSize(), client);
    EXPECT_EQ(form().maximumSize(), client);
    EXPECT_EQ(form().frameGeometry().topLeft(),
              QPoint(storedInteger(storedLayout(), "Left"), storedInteger(storedLayout(), "Top")));
    EXPECT_EQ(form().windowTitle(), QStringLiteral("Тест: маньяк ли ты?"));
    EXPECT_EQ(form().windowType(), Qt::Tool);
    EXPECT_FALSE(form().windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_NEAR(form().windowOpacity(), 235 / 255.0, 0.5 / 255);

    EXPECT_EQ(form().Font().Name, QStringLiteral("DS Zombie Cyr"));
    EXPECT_EQ(form().Font().Height, -11);
    EXPECT_EQ(form().Color(), clMaroon);
    EXPECT_EQ(form().grab().toImage().pixelColor(form().width() - 1, form().height() - 1), QColor(128, 0, 0));
}

// The layout stores the gauge's maximum; it is the questionnaire's.
TEST_F(WindowSettingsTest, GaugeFullAtTheQuestionnairesMaximumScore)
{
    EXPECT_EQ(storedInteger(storedControl("Gauge1"), "MaxValue"), russianQuestionnaire().maximumScore());
    EXPECT_EQ(form().Gauge1->MaxValue(), russianQuestionnaire().maximumScore());
}

TEST_F(WindowSettingsTest, QuestionOneUpWithTheCaretInMemo1AndNoOptionChosen)
{
    EXPECT_EQ(shownQuestionNo(form()), 1);
    EXPECT_EQ(form().Memo3->Text(), unscored) << "no step has written the score";
    EXPECT_EQ(QApplication::focusWidget(), form().Memo1);
    EXPECT_TRUE(form().Memo1->hasFocus());
    for (TRadioButton *option : {form().rb1, form().rb2, form().rb3, form().rb4, form().rb5})
        EXPECT_FALSE(option->Checked()) << option->Name.toStdString();
    EXPECT_EQ(form().Gauge1->Progress(), 0);
    EXPECT_TRUE(form().SpeedButton2->Visible());
}

struct TabCase
{
    const char *name;
    std::function<void(TForm1 &)> setUp;
    QStringList stops; // from Memo1 round to Memo1
};

void PrintTo(const TabCase &row, std::ostream *os)
{
    *os << row.name;
}

class WindowTabOrderTest : public Form1Fixture, public testing::WithParamInterface<TabCase>
{
};

QString focusedName(const TForm1 &form)
{
    const TControl *stop = form.focusOrder().current();
    return stop ? stop->Name : QStringLiteral("(none)");
}

TEST_P(WindowTabOrderTest, TabStopsAtTheVisibleTextBoxesOptionsAndFace)
{
    const TabCase &row = GetParam();
    row.setUp(form());
    form().Memo1->setFocus();
    const QString memo1Text = form().Memo1->Text();

    QStringList stops{focusedName(form())};
    for (int i = 1; i < row.stops.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << focusedName(form());
    }
    EXPECT_EQ(stops, row.stops);
    EXPECT_EQ(form().Memo1->Text(), memo1Text) << "Tab is not typed";
}

void clickOption(TRadioButton *option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

void answerAllQuestions(TForm1 &form)
{
    for (int step = 2; step <= 35; ++step)
        form.SpeedButton2MouseUp(form.SpeedButton2, TMouseButton::mbLeft, 0, 0, 0);
    ASSERT_EQ(shownQuestionNo(form), 35);
    ASSERT_FALSE(form.Memo2->isVisible());
    ASSERT_TRUE(form.Memo3->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowTabOrderTest,
    testing::Values(TabCase{"Question1", [](TForm1 &) {},
                            {"Memo1", "rb1", "rb2", "rb3", "rb4", "rb5", "Memo2", "SpeedButton2", "Memo1"}},
                    TabCase{"OptionChosen", [](TForm1 &form) { clickOption(form.rb4); },
                            {"Memo1", "rb1", "rb2", "rb3", "rb4", "rb5", "Memo2", "SpeedButton2", "Memo1"}},
                    TabCase{"Question2",
                            [](TForm1 &form) { form.SpeedButton2MouseUp(form.SpeedButton2, TMouseButton::mbLeft, 0, 0, 0); },
                            {"Memo1", "rb1", "rb2", "Memo2", "SpeedButton2", "Memo1"}},
                    TabCase{"FinalScreen", answerAllQuestions, {"Memo1", "Memo3", "SpeedButton1", "Memo1"}}),
    [](const testing::TestParamInfo<TabCase> &info) { return std::string(info.param.name); });

using OptionGroupTest = Form1Fixture;

TEST_F(OptionGroupTest, AtMostOneOptionChosenAndChoosingItAgainKeepsIt)
{
    struct Click
    {
        TRadioButton *TForm1::*option;
        const char *chosen;
    };
    const Click clicks[] = {{&TForm1::rb3, "rb3"}, {&TForm1::rb5, "rb5"}, {&TForm1::rb5, "rb5"}};
    for (const Click &click : clicks) {
        clickOption(form().*click.option);
        QStringList chosen;
        for (TRadioButton *option : {form().rb1, form().rb2, form().rb3, form().rb4, form().rb5}) {
            if (option->Checked())
                chosen << option->Name;
        }
        EXPECT_EQ(chosen, QStringList{QString::fromLatin1(click.chosen)});
    }
    EXPECT_EQ(form().Memo3->Text(), unscored) << "choosing starts nothing";
}

// As the platform's radio button, an option takes a click anywhere in its rectangle, which
// reaches far right of a short caption such as "1) Да".
TEST_F(OptionGroupTest, AClickAnywhereInTheRectangleChoosesTheOption)
{
    const struct
    {
        TRadioButton *TForm1::*option;
        QPoint (*where)(const QRect &rect);
    } clicks[] = {
        {&TForm1::rb1, [](const QRect &rect) { return QPoint(rect.right(), rect.center().y()); }},
        {&TForm1::rb2, [](const QRect &rect) { return rect.bottomRight(); }},
        {&TForm1::rb3, [](const QRect &rect) { return QPoint(rect.width() * 3 / 4, 0); }},
        {&TForm1::rb4, [](const QRect &rect) { return rect.bottomLeft(); }},
        {&TForm1::rb5, [](const QRect &rect) { return rect.center(); }},
    };
    for (const auto &click : clicks) {
        TRadioButton *option = form().*click.option;
        const QPoint where = click.where(option->rect());
        QTest::mouseClick(option, Qt::LeftButton, {}, where);
        EXPECT_TRUE(option->Checked()) << option->Name.toStdString() << " clicked at " << where.x() << "," << where.y();
    }
    EXPECT_EQ(shownQuestionNo(form()), 1) << "choosing starts nothing";
}

using TypingTest = Form1Fixture;

TEST_F(TypingTest, TypedTextShowsInMemo1UntilTheNextQuestionAndScoresNothing)
{
    const QString question = form().Memo1->Text();
    const QImage before = form().Memo1->grab().toImage();
    QTest::keyClicks(form().Memo1, QStringLiteral("ab"));
    QTest::keyClick(form().Memo1, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(form().Memo1, QStringLiteral("c"));

    EXPECT_EQ(form().Memo1->Text(), QStringLiteral("ab\nc") + question);
    EXPECT_NE(form().Memo1->grab().toImage(), before);
    EXPECT_EQ(form().Memo3->Text(), unscored);
    EXPECT_EQ(shownQuestionNo(form()), 1);

    form().SpeedButton2MouseUp(form().SpeedButton2, TMouseButton::mbLeft, 0, 0, 0);
    EXPECT_EQ(form().Memo1->Text(), QStringLiteral("А так лучше ?"));
    EXPECT_EQ(shownScore(form()), 0);
}

// The picture as the resource folder holds it, read by Qt, not by our reader.
QImage facePicture(const char *fileName)
{
    return QImage(QStringLiteral(ZHUTKOMER_RESOURCES_DIR "/") + QLatin1String(fileName))
        .convertToFormat(QImage::Format_RGB32);
}

// Where the picture's top-left corner lands on a face, worked out by hand: centred inside
// the 2-pixel frame, div truncating toward zero, one pixel right and down in the down look.
struct FacePlace
{
    QSize face;
    QPoint up;
    QPoint down;
};
const FacePlace facePlaces[] = {
    {{73, 81}, {-4, -3}, {-3, -2}}, // as designed, for a text height of 12
    {{79, 88}, {-1, 1}, {0, 2}},    // scaled by 13/12, as DejaVu Sans stands in for the window font
};

std::optional<QPoint> pictureOrigin(QSize face, bool down)
{
    for (const FacePlace &place : facePlaces) {
        if (place.face == face)
            return down ? place.down : place.up;
    }
    return std::nullopt;
}

// Every pixel of the face that the picture covers is the picture's; the picture's
// transparent colour (its bottom-left pixel's) shows nowhere.
void expectPictureOnFace(const QImage &face, const QImage &picture, QPoint origin)
{
    const QRgb transparent = picture.pixel(0, picture.height() - 1);
    int mismatches = 0;
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            const QPoint at = QPoint(x, y) - origin;
            EXPECT_NE(face.pixel(x, y), transparent) << "at " << x << ", " << y;
            if (picture.rect().contains(at) && face.pixel(x, y) != picture.pixel(at))
                ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0) << "picture placed at " << origin.x() << ", " << origin.y();
}

using FacePixelsTest = Form1Fixture;

TEST_F(FacePixelsTest, AnswerFaceUpShowsItsPictureCentred)
{
    const QImage picture = facePicture("AnswerFace.bmp");
    ASSERT_EQ(picture.size(), QSize(82, 88));
    const QRect face = form().SpeedButton2->BoundsRect();
    const QImage shown = form().grab(face).toImage().convertToFormat(QImage::Format_RGB32);
    const std::optional<QPoint> origin = pictureOrigin(face.size(), false);
    ASSERT_TRUE(origin) << "no place worked out for a " << face.width() << " x " << face.height() << " face";
    expectPictureOnFace(shown, picture, *origin);
}

TEST_F(FacePixelsTest, ExitFaceHeldDownShowsItsPictureOnePixelRightAndDown)
{
    const QImage picture = facePicture("ExitFace.bmp");
    ASSERT_EQ(picture.size(), QSize(82, 88));
    form().SpeedButton2->setVisible(false);
    const QRect face = form().SpeedButton1->BoundsRect();
    QTest::mousePress(&form(), Qt::LeftButton, {}, face.center());
    ASSERT_TRUE(form().SpeedButton1->isDown());

    const QImage shown = form().grab(face).toImage().convertToFormat(QImage::Format_RGB32);
    const std::optional<QPoint> origin = pictureOrigin(face.size(), true);
    ASSERT_TRUE(origin) << "no place worked out for a " << face.width() << " x " << face.height() << " face";
    expectPictureOnFace(shown, picture, *origin);

    // Let go away from the face, which clicks nothing.
    QTest::mouseMove(&form(), QPoint(2, 2));
    QTest::mouseRelease(&form(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(form().SpeedButton1->isDown());
    EXPECT_TRUE(form().isVisible());
}

using RedWindowTest = Form1Fixture;

TEST_F(RedWindowTest, LabelsStayMaroonWithBlackTextWhileOptionsTurnRed)
{
    form().setColor(clRed);
    const QImage window = form().grab().toImage();
    const QColor red(255, 0, 0);
    const QColor maroon(128, 0, 0);

    for (TLabel *label : {form().Label1, form().Label2}) {
        const QRect area = label->BoundsRect();
        bool maroonSeen = false;
        bool blackSeen = false;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = window.pixelColor(x, y);
                // Black text smoothed onto maroon: only reds from 0 to 128.
                ASSERT_TRUE(pixel.green() == 0 && pixel.blue() == 0 && pixel.red() <= 128)
                    << label->Name.toStdString() << " at " << x << ", " << y;
                maroonSeen |= pixel == maroon;
                blackSeen |= pixel == QColor(0, 0, 0);
            }
        }
        EXPECT_TRUE(maroonSeen && blackSeen) << label->Name.toStdString();
        EXPECT_EQ(window.pixelColor(area.right() + 1, area.center().y()), red) << "beside " << label->Name.toStdString();
    }

    for (TRadioButton *option : {form().rb1, form().rb2, form().rb3, form().rb4, form().rb5}) {
        EXPECT_EQ(option->palette().color(QPalette::Window), red) << option->Name.toStdString();
        const QRect area = option->geometry();
        EXPECT_EQ(window.pixelColor(area.right(), area.center().y()), red) << option->Name.toStdString();
    }

    // The hidden gauge shows nowhere, not even between the options it lies under.
    const int between = (form().rb2->geometry().bottom() + form().rb3->geometry().top()) / 2;
    EXPECT_TRUE(form().Gauge1->BoundsRect().contains(QPoint(form().Gauge1->Left() + 10, between)));
    EXPECT_EQ(window.pixelColor(form().Gauge1->Left() + 10, between), red);

    // The text boxes keep their own colours.
    const QRect memo2 = form().Memo2->geometry();
    EXPECT_EQ(window.pixelColor(memo2.right() - 4, memo2.bottom() - 4), colorToQColor(clWindow));
    const QRect memo1 = form().Memo1->geometry();
    EXPECT_EQ(window.pixelColor(memo1.right() - 4, memo1.bottom() - 4), colorToQColor(clInactiveCaption));
}

} // namespace
