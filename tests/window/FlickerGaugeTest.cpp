// The colour flicker and the result gauge of the test window, driven through its handlers
// (and once through the mouse), seen on its properties and on the pixels of grab().
#include "EventSpy.h"
#include "Form1Fixture.h"

#include "RussianQuestionnaire.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleHints>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr QRgb black = 0xFF000000;
constexpr QRgb white = 0xFFFFFFFF;
constexpr int colourBound = 1000; // ms; the period is 100

// One answer per question: the index of the option chosen (0 for rb1), or none.
using Answers = std::vector<std::optional<int>>;

const Questionnaire &questionnaire = russianQuestionnaire();

QRgb rgb(TColor color)
{
    return colorToQColor(color).rgba();
}

class FlickerTest : public Form1Fixture
{
protected:
    void SetUp() override
    {
        // A steady caret, so that two pictures of the window differ only where it flickers.
        m_flashTime = QApplication::styleHints()->cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        Form1Fixture::SetUp();
    }

    void TearDown() override
    {
        Application->OnException = nullptr;
        Form1Fixture::TearDown();
        QApplication::setCursorFlashTime(m_flashTime);
    }

    std::vector<TRadioButton *> options() { return {form().rb1, form().rb2, form().rb3, form().rb4, form().rb5}; }

    TRadioButton *option(int index) { return options().at(std::size_t(index)); }

    // A release of the answer face with the option chosen (nullptr: none).
    void answer(TRadioButton *chosen)
    {
        if (chosen)
            chosen->setChecked(true);
        form().SpeedButton2MouseUp(form().SpeedButton2, TMouseButton::mbLeft, 0, 0, 0);
    }

    void answerAll(const Answers &answers)
    {
        for (const std::optional<int> &chosen : answers)
            answer(chosen ? option(*chosen) : nullptr);
    }

    // Bounded: whether the window takes the colour within the time.
    bool becomes(TColor color, int msecs = colourBound)
    {
        return QTest::qWaitFor([&] { return form().Color() == color; }, msecs);
    }

    // Bounded: true when the window keeps the colour for the whole time.
    bool stays(TColor color, int msecs)
    {
        return !QTest::qWaitFor([&] { return form().Color() != color; }, msecs);
    }

    std::vector<const TTimer *> timers()
    {
        std::vector<const TTimer *> found;
        for (const TComponent *component : form().Components()) {
            if (const auto *timer = dynamic_cast<const TTimer *>(component))
                found.push_back(timer);
        }
        return found;
    }

    QImage picture() { return form().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Left of the options, where no control lies.
    QPoint backgroundPoint() { return QPoint(form().rb1->Left() / 2, form().rb1->Top() + 4); }

    // Right of an option's caption, inside its rectangle.
    static QPoint optionBackground(const TRadioButton *button)
    {
        const QRect bounds = button->BoundsRect();
        return QPoint(bounds.right() - 3, bounds.center().y());
    }

private:
    int m_flashTime = 0;
};

TEST_F(FlickerTest, IdleUntilTheFirstAnswerThenRedAndMaroonInTurn)
{
    ASSERT_NE(form().Timer1, nullptr);
    ASSERT_NE(form().Timer2, nullptr);
    for (const TTimer *timer : {form().Timer1, form().Timer2}) {
        EXPECT_FALSE(timer->Enabled());
        EXPECT_FALSE(timer->isRunning());
        EXPECT_EQ(timer->Interval(), 100);
    }
    EXPECT_TRUE(stays(clMaroon, 300)) << "no flicker before question 1 is answered";

    // Every colour the window is given (the options take it at once, each a new palette)
    // and every colour that a paint of the window shows, in order.
    struct Seen
    {
        bool painted;
        TColor colour;
    };
    std::vector<Seen> seen;
    EventSpy paintSpy(&form());
    paintSpy.onEvent = [&](QEvent::Type type) {
        if (type == QEvent::Paint)
            seen.push_back({true, form().Color()});
    };
    EventSpy givenSpy(form().rb1);
    givenSpy.onEvent = [&](QEvent::Type type) {
        if (type == QEvent::PaletteChange)
            seen.push_back({false, form().Color()});
    };

    // Each event counted as it comes.
    int redEvents = 0;
    int maroonEvents = 0;
    // Not a structured binding: clang 14 cannot capture one.
    for (const auto &counted : {std::pair{form().Timer1, &redEvents}, std::pair{form().Timer2, &maroonEvents}}) {
        TTimer *timer = counted.first;
        timer->setOnTimer([handler = timer->OnTimer(), count = counted.second](TObject *sender) {
            ++*count;
            handler(sender);
        });
    }

    QElapsedTimer clock;
    clock.start();
    answer(form().rb1);
    ASSERT_EQ(shownQuestionNo(form()), 2);
    ASSERT_NE(form().Timer1, nullptr);
    ASSERT_NE(form().Timer2, nullptr);
    EXPECT_TRUE(form().Timer1->Enabled() && form().Timer1->isRunning());
    EXPECT_TRUE(form().Timer2->Enabled() && form().Timer2->isRunning());

    ASSERT_TRUE(becomes(clRed)) << "the first event";
    EXPECT_GE(clock.elapsed(), 95) << "the first event comes one interval after the start";
    ASSERT_TRUE(QTest::qWaitFor([&] { return maroonEvents >= 6; }, 3000));
    // Every colour given reached the screen before the next one was given.
    TColor given = clMaroon;
    bool shown = true;
    int changes = 0;
    for (const Seen &step : seen) {
        if (step.painted) {
            shown = shown || step.colour == given;
        } else if (step.colour != given) {
            EXPECT_TRUE(shown) << "colour change " << changes << " was never painted";
            given = step.colour;
            shown = false;
            ++changes;
        }
    }
    EXPECT_GE(changes, 2) << "red and maroon given";

    // Which timer sets which colour: either alone keeps the window in its colour.
    form().Timer2->setEnabled(false);
    EXPECT_TRUE(becomes(clRed));
    EXPECT_TRUE(stays(clRed, 300));
    form().Timer2->setEnabled(true);
    form().Timer1->setEnabled(false);
    EXPECT_TRUE(becomes(clMaroon));
    EXPECT_TRUE(stays(clMaroon, 300));
}

TEST_F(FlickerTest, AnEventThatSetsTheColourShownDoesNotRepaint)
{
    EventSpy paints(&form());
    struct Event
    {
        const char *what;
        void (TForm1::*handler)(TObject *);
        TColor after;
        bool repaints;
    };
    const std::vector<Event> events{
        {"Timer2 on maroon", &TForm1::Timer2Timer, clMaroon, false},
        {"Timer1 on maroon", &TForm1::Timer1Timer, clRed, true},
        {"Timer1 on red", &TForm1::Timer1Timer, clRed, false},
        {"Timer2 on red", &TForm1::Timer2Timer, clMaroon, true},
    };
    for (const Event &event : events) {
        const int before = paints.count(QEvent::Paint);
        (form().*event.handler)(nullptr);
        EXPECT_EQ(form().Color(), event.after) << event.what;
        EXPECT_EQ(QTest::qWaitFor([&] { return paints.count(QEvent::Paint) > before; }, 300), event.repaints) << event.what;
    }
}

TEST_F(FlickerTest, NoToQuestionTwoStopsItForGoodRightAfterARedEvent)
{
    answer(nullptr);
    ASSERT_TRUE(becomes(clRed));
    answer(form().rb2);
    EXPECT_EQ(form().Timer1, nullptr);
    EXPECT_EQ(form().Timer2, nullptr);
    EXPECT_TRUE(timers().empty()) << "the form holds no timer";
    EXPECT_EQ(form().Color(), clMaroon) << "maroon at once, although the last event made it red";
    EXPECT_TRUE(stays(clMaroon, 1000));

    // No later step starts it again, the last one included.
    while (shownQuestionNo(form()) < questionnaire.endStep())
        answer(form().rb1);
    EXPECT_TRUE(timers().empty());
    EXPECT_TRUE(stays(clMaroon, 300));
}

struct SecondAnswer
{
    const char *what;
    std::optional<int> chosen;
};

class FlickerGoesOn : public FlickerTest, public testing::WithParamInterface<SecondAnswer>
{
};

TEST_P(FlickerGoesOn, ThroughTheFinalScreen)
{
    answer(nullptr);
    const std::optional<int> chosen = GetParam().chosen;
    answer(chosen ? option(*chosen) : nullptr);
    ASSERT_EQ(timers().size(), 2u);
    ASSERT_TRUE(becomes(clRed));
    while (shownQuestionNo(form()) < questionnaire.endStep())
        answer(nullptr);
    ASSERT_TRUE(form().Gauge1->Visible());
    ASSERT_EQ(timers().size(), 2u);
    EXPECT_TRUE(form().Timer1->isRunning());
    EXPECT_TRUE(form().Timer2->isRunning());
    EXPECT_TRUE(becomes(clRed));
    EXPECT_TRUE(becomes(clMaroon));
    EXPECT_TRUE(becomes(clRed));
}

INSTANTIATE_TEST_SUITE_P(SecondQuestion, FlickerGoesOn,
                         testing::Values(SecondAnswer{"Yes", 0}, SecondAnswer{"NoOption", std::nullopt}),
                         [](const testing::TestParamInfo<SecondAnswer> &info) { return info.param.what; });

TEST_F(FlickerTest, OptionsFollowTheColourHiddenOnesTooAndNothingElseDoes)
{
    answer(form().rb1);
    ASSERT_FALSE(form().rb3->Visible());

    ASSERT_TRUE(becomes(clMaroon));
    const QImage onMaroon = picture();
    ASSERT_TRUE(becomes(clRed));
    const QImage onRed = picture();

    for (TRadioButton *button : options())
        EXPECT_EQ(button->Color(), clRed) << button->Name.toStdString() << (button->Visible() ? "" : " (hidden)");
    EXPECT_EQ(onMaroon.pixel(backgroundPoint()), rgb(clMaroon));
    EXPECT_EQ(onRed.pixel(backgroundPoint()), rgb(clRed));
    for (TRadioButton *button : {form().rb1, form().rb2}) {
        EXPECT_EQ(onMaroon.pixel(optionBackground(button)), rgb(clMaroon)) << button->Name.toStdString();
        EXPECT_EQ(onRed.pixel(optionBackground(button)), rgb(clRed)) << button->Name.toStdString();
    }

    struct Kept
    {
        TControl *control;
        TColor color;
    };
    const std::vector<Kept> kept{
        {form().Memo1, clInactiveCaption}, {form().Memo2, clWindow}, {form().Memo3, clWindow},
        {form().Label1, clMaroon},         {form().Label2, clMaroon}, {form().Gauge1, clRed},
    };
    for (const Kept &control : kept)
        EXPECT_EQ(control.control->Color(), control.color) << control.control->Name.toStdString();
    for (TControl *shown : {static_cast<TControl *>(form().Memo1), static_cast<TControl *>(form().Memo2),
                            static_cast<TControl *>(form().Label1), static_cast<TControl *>(form().Label2),
                            static_cast<TControl *>(form().SpeedButton2)}) {
        const QRect bounds = shown->BoundsRect();
        EXPECT_EQ(onRed.copy(bounds), onMaroon.copy(bounds)) << shown->Name.toStdString() << " changed with the window";
    }
    EXPECT_EQ(onRed.pixel(form().Label1->BoundsRect().topLeft()), rgb(clMaroon)) << "a maroon box on red";

    // Question 3 hides rb3 to rb5 again; question 4 shows them, in the window's colour.
    answer(form().rb1);
    ASSERT_TRUE(becomes(clRed));
    answer(nullptr);
    ASSERT_EQ(shownQuestionNo(form()), 4);
    const QImage shownOnRed = picture();
    for (TRadioButton *button : {form().rb3, form().rb4, form().rb5}) {
        ASSERT_TRUE(button->Visible());
        EXPECT_EQ(shownOnRed.pixel(optionBackground(button)), rgb(clRed)) << button->Name.toStdString();
    }
    ASSERT_TRUE(becomes(clMaroon));
    EXPECT_EQ(picture().pixel(optionBackground(form().rb3)), rgb(clMaroon));
}

// Counts what the style draws of the options: every drawing of a picture of one.
class DrawingCount : public QProxyStyle
{
public:
    DrawingCount()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows")))
    {
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        ++drawings;
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    mutable int drawings = 0;
};

class OptionPicturesTest : public FlickerTest
{
protected:
    // Outlives the window, whose options draw with it.
    DrawingCount m_style;
};

// The flicker repaints every option at each change of colour; each shows a picture it
// keeps for that colour, drawn once.
TEST_F(OptionPicturesTest, TheFlickerShowsTheOptionsFromPicturesKeptForItsColours)
{
    std::vector<std::unique_ptr<EventSpy>> paints;
    for (TRadioButton *button : options()) {
        ASSERT_TRUE(button->isVisible()) << "question 1 shows all five";
        button->setStyle(&m_style);
        paints.push_back(std::make_unique<EventSpy>(button));
    }
    const auto step = [&](int number) {
        std::vector<int> before;
        for (const auto &spy : paints)
            before.push_back(spy->count(QEvent::Paint));
        form().setColor(number % 2 == 0 ? clRed : clMaroon);
        return QTest::qWaitFor([&] {
            for (std::size_t i = 0; i < paints.size(); ++i) {
                if (paints[i]->count(QEvent::Paint) == before[i])
                    return false;
            }
            return true;
        }, colourBound);
    };
    // Red, then maroon: a picture of each.
    ASSERT_TRUE(step(0) && step(1));
    ASSERT_GT(m_style.drawings, 0) << "the options are drawn with the counting style";
    m_style.drawings = 0;
    for (int number = 2; number < 8; ++number)
        ASSERT_TRUE(step(number)) << "every option repainted at step " << number;
    EXPECT_EQ(m_style.drawings, 0) << "drawings of options in six steps of the flicker";
}

// A device that paints nothing and notes which pictures are copied onto it, by their keys.
class CopiedPictures : public QPaintDevice
{
public:
    explicit CopiedPictures(QSize size)
        : m_size(size)
    {
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const std::vector<qint64> &keys() const { return m_engine.keys; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine()
            : QPaintEngine(AllFeatures)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &image, const QRectF &, Qt::ImageConversionFlags) override
        {
            keys.push_back(image.cacheKey());
        }
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &, const QTextItem &) override {}
        Type type() const override { return User; }

        std::vector<qint64> keys;
    };

    QSize m_size;
    mutable Engine m_engine;
};

// At each change of colour the window repaints its faces and labels, and, on the final
// screen, the gauge; each copies the picture it keeps, drawn once.
TEST_F(FlickerTest, TheFlickerCopiesThePaintedControlsKeptPictures)
{
    const auto copied = [&] {
        CopiedPictures device(form().size());
        form().render(&device);
        return device.keys();
    };
    const auto expectKeptThroughTheFlicker = [&](const char *screen) {
        const std::vector<qint64> first = copied();
        ASSERT_GE(first.size(), 3u) << "a face and two labels copied on " << screen;
        for (int turn = 1; turn <= 3; ++turn) {
            form().setColor(turn % 2 == 1 ? clRed : clMaroon);
            EXPECT_EQ(copied(), first) << "the same pictures after colour change " << turn << " on " << screen;
        }
    };
    expectKeptThroughTheFlicker("question 1");
    while (shownQuestionNo(form()) < questionnaire.endStep())
        answer(nullptr);
    expectKeptThroughTheFlicker("the final screen");
}

// Answers that reach a final score, picked from the question table: "no option" for
// question 2 while a point is wanted (it keeps the flicker going), then for each other
// question the option with the most points that still fits.
Answers answersFor(int score)
{
    Answers answers(std::size_t(questionnaire.questionCount()));
    int left = score;
    if (left > 0)
        --left;
    else
        answers[1] = 1; // "2) Нет": its 0 points
    for (int no = 1; no <= questionnaire.questionCount(); ++no) {
        if (no == 2)
            continue;
        const Question &question = questionnaire.question(no);
        int best = 0;
        for (std::size_t i = 0; i < question.options.size(); ++i) {
            const int points = question.options[i].points;
            if (points > best && points <= left) {
                best = points;
                answers[std::size_t(no - 1)] = int(i);
            }
        }
        left -= best;
    }
    return answers;
}

// The gauge's picture as its rules make it, independently of how the gauge draws it.
struct ExpectedGauge
{
    ExpectedGauge(const TGauge &gauge, int score)
        : size(gauge.Width(), gauge.Height())
        , percent(score * 100 / 110)
        , text(QStringLiteral("%1%").arg(percent))
    {
        const int span = size.width() - 2 + 1; // inner width plus one
        barEnd = std::min(span, percent * span / 100);
        font = gauge.Font().toQFont();
        font.setStyleStrategy(QFont::NoAntialias);
        const QFontMetrics metrics(font);
        textBox = QRect((span - metrics.horizontalAdvance(text)) / 2, (size.height() - 2 + 1 - metrics.height()) / 2,
                        metrics.horizontalAdvance(text), metrics.height());
        ascent = metrics.ascent();
    }

    QRgb beneath(int x, int y) const
    {
        const bool frame = x == 0 || y == 0 || x == size.width() - 1 || y == size.height() - 1;
        return frame || x < barEnd ? black : white;
    }

    // Where the text's glyphs are, drawn alone.
    QImage glyphs() const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setClipRect(QRect(1, 1, size.width() - 2, size.height() - 2));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(textBox.left(), textBox.top() + ascent, text);
        return image;
    }

    QSize size;
    int percent;
    QString text;
    int barEnd = 0;
    QFont font;
    QRect textBox;
    int ascent = 0;
};

void expectGauge(const QImage &seen, const ExpectedGauge &expected, const char *when)
{
    ASSERT_EQ(seen.size(), expected.size) << when;
    const QImage glyphs = expected.glyphs();
    int glyphPixels = 0;
    int whiteOnBar = 0;
    int blackOffBar = 0;
    for (int y = 0; y < seen.height(); ++y) {
        for (int x = 0; x < seen.width(); ++x) {
            const QRgb beneath = expected.beneath(x, y);
            const bool glyph = glyphs.pixel(x, y) == white;
            const QRgb want = glyph ? (beneath ^ 0x00FFFFFF) : beneath;
            ASSERT_EQ(seen.pixel(x, y), want) << when << ": pixel " << x << "," << y << (glyph ? " of the text" : "");
            if (glyph) {
                ++glyphPixels;
                (x < expected.barEnd ? whiteOnBar : blackOffBar) += 1;
            }
        }
    }
    EXPECT_GT(glyphPixels, 20) << when << ": the text " << expected.text.toStdString() << " is drawn";
    EXPECT_EQ(whiteOnBar > 0, expected.textBox.left() < expected.barEnd) << when;
    EXPECT_EQ(blackOffBar > 0, expected.textBox.right() >= expected.barEnd) << when;
}

class GaugeOnTheFinalScreen : public FlickerTest, public testing::WithParamInterface<int>
{
};

TEST_P(GaugeOnTheFinalScreen, BarAndTextAsTheScoreGivesThem)
{
    const int score = GetParam();
    ASSERT_FALSE(form().Gauge1->Visible());
    answerAll(answersFor(score));
    ASSERT_EQ(shownQuestionNo(form()), questionnaire.endStep());
    ASSERT_EQ(shownScore(form()), score);
    ASSERT_TRUE(form().Gauge1->Visible());
    EXPECT_EQ(form().Gauge1->Progress(), score);

    const TGauge &gauge = *form().Gauge1;
    const ExpectedGauge expected(gauge, score);
    const QRect bounds = gauge.BoundsRect();
    // Scaled with the window font's text height, its edges rounded half away from zero:
    // the layout's 625 x 60 at (32, 256) as designed for 12, and at 13 (DejaVu Sans)
    // (35, 277) to (712, 342).
    const std::map<int, QSize> sizes{{12, {625, 60}}, {13, {677, 65}}};
    ASSERT_EQ(sizes.count(form().TextHeight()), 1u) << "no size worked out for text height " << form().TextHeight();
    EXPECT_EQ(bounds.size(), sizes.at(form().TextHeight()));
    if (timers().empty()) {
        expectGauge(picture().copy(bounds), expected, "on maroon");
        return;
    }
    ASSERT_TRUE(becomes(clRed));
    const QImage onRed = picture();
    ASSERT_EQ(onRed.pixel(backgroundPoint()), rgb(clRed));
    expectGauge(onRed.copy(bounds), expected, "on red");
    ASSERT_TRUE(becomes(clMaroon));
    EXPECT_EQ(picture().copy(bounds), onRed.copy(bounds)) << "the gauge changes with the window";
}

INSTANTIATE_TEST_SUITE_P(Scores, GaugeOnTheFinalScreen, testing::Values(0, 1, 2, 55, 110));

// The gauge keeps its picture between the window's repaints; a new value is drawn anew.
TEST_F(FlickerTest, GaugeShowsANewValueAfterItWasPainted)
{
    answerAll(answersFor(55));
    const QRect bounds = form().Gauge1->BoundsRect();
    expectGauge(picture().copy(bounds), ExpectedGauge(*form().Gauge1, 55), "55");
    form().Gauge1->setProgress(110);
    expectGauge(picture().copy(bounds), ExpectedGauge(*form().Gauge1, 110), "then 110");
}

// Qt supplies no timer to an object whose thread has no event loop: Timer1 is replaced by a
// timer of the same settings made on such a thread, which the system then refuses at step 2.
class TimerRefusal : public FlickerTest
{
protected:
    void SetUp() override
    {
        FlickerTest::SetUp();
        std::unique_ptr<TTimer> refused;
        std::thread([&] { refused = std::make_unique<TTimer>(); }).join();
        TTimer *stored = form().Timer1;
        refused->Name = stored->Name;
        refused->setEnabled(false);
        refused->setInterval(stored->Interval());
        refused->setOnTimer(stored->OnTimer());
        form().Timer1 = static_cast<TTimer *>(form().InsertComponent(std::move(refused)));
        form().destroyComponent(stored);
        m_title = Application->Title();
        Application->setTitle(QStringLiteral("Жуткомер!"));
    }

    void TearDown() override
    {
        Application->setTitle(m_title);
        FlickerTest::TearDown();
    }

    // A left click on the answer face, as the user answers.
    void clickAnswerFace()
    {
        const QPoint centre = form().SpeedButton2->BoundsRect().center();
        QTest::mousePress(&form(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(&form(), Qt::LeftButton, {}, centre);
    }

    void expectStepTwoStoppedAtTheFlicker()
    {
        EXPECT_EQ(shownQuestionNo(form()), 2);
        EXPECT_EQ(form().Memo2->Text(), QStringLiteral("Вопрос:2"));
        EXPECT_EQ(form().Memo1->Text(), QString::fromStdString(questionnaire.question(1).text))
            << "question 2 was not put up";
        EXPECT_TRUE(form().rb3->Visible());
        EXPECT_TRUE(form().rb3->Checked()) << "the step ended before the options were cleared";
        ASSERT_NE(form().Timer1, nullptr);
        EXPECT_TRUE(form().Timer1->Enabled());
        EXPECT_FALSE(form().Timer1->isRunning());
        EXPECT_FALSE(form().Timer2->Enabled()) << "Timer2 is not started after Timer1 failed";
        EXPECT_TRUE(stays(clMaroon, 300));
    }

    // The next release makes step 3: with "2) Нет" it also stops the flicker that never
    // started, destroying the idle timers as usual.
    void expectTheNextStepGoesOn(TRadioButton *chosen)
    {
        if (chosen)
            chosen->setChecked(true);
        clickAnswerFace();
        EXPECT_EQ(shownQuestionNo(form()), 3);
        EXPECT_EQ(shownScore(form()), chosen == form().rb2 ? 2 : 3) << "question 1 was scored in the step that stopped";
        EXPECT_EQ(form().Memo1->Text(), QString::fromStdString(questionnaire.question(3).text));
        EXPECT_FALSE(form().rb3->Checked());
        EXPECT_EQ(timers().size(), chosen == form().rb2 ? 0u : 2u);
        EXPECT_EQ(form().Color(), clMaroon);
    }

private:
    QString m_title;
};

TEST_F(TimerRefusal, EndsTheStepWithAnErrorBoxAndTheProgramGoesOn)
{
    std::vector<std::pair<QString, QString>> boxes; // caption, text
    Application->OnException = [&](const Exception &E) {
        boxes.emplace_back(Application->Title(), TApplication::exceptionText(E));
        EXPECT_NE(dynamic_cast<const EOutOfResources *>(&E), nullptr);
    };
    form().rb3->setChecked(true); // "3) Морда ...": 2 points
    clickAnswerFace();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, QStringLiteral("Жуткомер!"));
    EXPECT_EQ(boxes[0].second, QStringLiteral("Not enough timers available."));
    expectStepTwoStoppedAtTheFlicker();
    expectTheNextStepGoesOn(nullptr);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(TimerRefusal, TheRealErrorBox)
{
    struct Seen
    {
        QString title;
        QString text;
    };
    std::optional<Seen> seen;
    // The box runs its own event loop inside the release; this looks for it from there.
    QElapsedTimer clock;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            seen = Seen{box->windowTitle(), box->text()};
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            closer.stop();
            return;
        }
        if (clock.elapsed() > 5000)
            closer.stop();
    });
    clock.start();
    closer.start();
    form().rb3->setChecked(true);
    clickAnswerFace();
    closer.stop();
    ASSERT_TRUE(seen.has_value()) << "no error box";
    EXPECT_EQ(seen->title, QStringLiteral("Жуткомер!"));
    EXPECT_EQ(seen->text, QStringLiteral("Not enough timers available."));
    expectStepTwoStoppedAtTheFlicker();
    expectTheNextStepGoesOn(form().rb2);
}

} // namespace
