#include "PaintHost.h"
#include "TSpeedButton.h"

#include "Exception.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int buttonLeft = 10;
constexpr int buttonTop = 20;
constexpr QRgb keyColour = 0xFF000002; // red 0, green 0, blue 2, as in the bottom-left pixel

// Every pixel its own colour, so a shift by one pixel shows; a 2-pixel strip of the
// transparent colour around the edges, like the face pictures.
QImage testGlyph()
{
    QImage glyph(82, 88, QImage::Format_RGB32);
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            const bool edge = x < 2 || y < 2 || x >= glyph.width() - 2 || y >= glyph.height() - 2;
            glyph.setPixel(x, y, edge ? keyColour : qRgb(x * 3, y * 2, 200));
        }
    }
    return glyph;
}

// Remembers, for each painting, whether it was drawn down.
class LookRecordingButton : public TSpeedButton
{
public:
    void paint(QPainter &painter) override
    {
        paintedLooks.push_back(isDown());
        TSpeedButton::paint(painter);
    }

    std::vector<bool> paintedLooks;
};

struct Fixture
{
    Fixture()
    {
        button.SetBounds(buttonLeft, buttonTop, 73, 81);
        host.add(button);
    }

    QImage grabHost() { return host.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QImage grabButton() { return grabHost().copy(button.BoundsRect()); }

    PaintHost host;
    LookRecordingButton button;
};

QImage frameOnly(bool down)
{
    Fixture fixture;
    if (down)
        fixture.button.MouseDown(TMouseButton::mbLeft, 0, 5, 5);
    return fixture.grabButton();
}

// The expected picture of a 73 x 81 button: the glyph from (firstColumn, firstRow) on,
// and the frame (as drawn without a glyph) wherever the glyph is transparent.
void expectGlyphSeen(const QImage &seen, const QImage &glyph, int firstColumn, int firstRow, const QImage &frame)
{
    ASSERT_EQ(seen.size(), QSize(73, 81));
    int mismatches = 0;
    for (int y = 0; y < seen.height(); ++y) {
        for (int x = 0; x < seen.width(); ++x) {
            const QRgb source = glyph.pixel(x + firstColumn, y + firstRow);
            const QRgb expected = source == keyColour ? frame.pixel(x, y) : source;
            if (seen.pixel(x, y) != expected && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << seen.pixel(x, y) << " instead of "
                              << expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Glyph.Data as the layout stores it: the byte count, then the bitmap file.
DfmProperty glyphData(const QImage &glyph)
{
    QImage stored = glyph;
    stored.setDotsPerMeterX(2835);
    stored.setDotsPerMeterY(2835);
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    EXPECT_TRUE(stored.save(&file, "BMP"));
    QByteArray count(4, '\0');
    qToLittleEndian(quint32(file.data().size()), count.data());
    DfmProperty property{QStringLiteral("Glyph.Data"), {}, 7};
    property.value.kind = DfmValue::Kind::Binary;
    property.value.binary = count + file.data();
    return property;
}

TEST(TSpeedButtonGlyph, ReadFromTheLayout)
{
    TSpeedButton button;
    const QImage glyph = testGlyph();
    ASSERT_TRUE(button.readProperty(glyphData(glyph)));
    EXPECT_EQ(button.Glyph(), glyph);

    DfmProperty broken = glyphData(glyph);
    broken.value.binary.chop(1);
    try {
        button.readProperty(broken);
        ADD_FAILURE() << "a short picture was taken";
    } catch (const EReadError &error) {
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("line 7: property Glyph.Data: ")))
            << error.Message().toStdString();
    }
    EXPECT_EQ(button.Glyph(), glyph) << "a picture that cannot be read changes nothing";
}

TEST(TSpeedButtonGlyph, OnlyTheDefaultsOfWhatItDoesNotDraw)
{
    TSpeedButton button;
    auto identifier = [](const char *name, const char *value) {
        DfmProperty property{QString::fromLatin1(name), {}, 3};
        property.value.kind = DfmValue::Kind::Identifier;
        property.value.text = QString::fromLatin1(value);
        return property;
    };
    auto number = [](const char *name, int value) {
        DfmProperty property{QString::fromLatin1(name), {}, 3};
        property.value.integer = value;
        return property;
    };
    EXPECT_TRUE(button.readProperty(identifier("Flat", "False")));
    EXPECT_TRUE(button.readProperty(number("NumGlyphs", 1)));
    EXPECT_TRUE(button.readProperty(number("GroupIndex", 0)));
    EXPECT_THROW(button.readProperty(identifier("Flat", "True")), EReadError);
    EXPECT_THROW(button.readProperty(number("NumGlyphs", 2)), EReadError);
    EXPECT_THROW(button.readProperty(number("GroupIndex", 1)), EReadError);
    EXPECT_TRUE(button.readProperty(identifier("Transparent", "False")));
    EXPECT_FALSE(button.Transparent());
}

TEST(TSpeedButtonGlyph, OriginIsCentredInsideTheFrameTruncatingTowardZero)
{
    struct Case
    {
        QSize button;
        bool down;
        QPoint origin;
    };
    const std::vector<Case> cases{
        {{73, 81}, false, {-4, -3}}, // the layout's faces
        {{73, 81}, true, {-3, -2}},
        {{79, 88}, false, {-1, 1}},  // grown by 13/12: (75-81) div 2 = -3, (84-87) div 2 = -1
        {{79, 88}, true, {0, 2}},
        {{90, 100}, false, {4, 6}},
        {{86, 92}, false, {2, 2}},   // picture area exactly the picture's size
        {{91, 101}, false, {5, 7}},  // odd room left: (87-82+1) div 2 = 3, (97-88+1) div 2 = 5
        {{91, 101}, true, {6, 8}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TSpeedButton::glyphOrigin(c.button, {82, 88}, c.down), c.origin)
            << c.button.width() << "x" << c.button.height() << (c.down ? " down" : " up");
}

TEST(TSpeedButtonDrawing, UpLookShowsColumns4To76AndRows3To83OverTheWholeFace)
{
    const QImage frame = frameOnly(false);
    Fixture fixture;
    const QImage glyph = testGlyph();
    fixture.button.setGlyph(glyph);
    expectGlyphSeen(fixture.grabButton(), glyph, 4, 3, frame);
}

TEST(TSpeedButtonDrawing, DownLookShiftsThePictureOnePixelRightAndDown)
{
    const QImage frame = frameOnly(true);
    Fixture fixture;
    const QImage glyph = testGlyph();
    fixture.button.setGlyph(glyph);
    fixture.button.MouseDown(TMouseButton::mbLeft, 0, 5, 5);
    ASSERT_TRUE(fixture.button.isDown());
    expectGlyphSeen(fixture.grabButton(), glyph, 3, 2, frame);
}

// Drawn as the face pictures are: a near-black strip two pixels wide along every edge that is
// not the transparent colour, which only the bottom-left pixel has.
QImage stripedGlyph()
{
    QImage glyph = testGlyph();
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            if (glyph.pixel(x, y) == keyColour)
                glyph.setPixel(x, y, qRgb(4, 4, 4));
        }
    }
    glyph.setPixel(0, glyph.height() - 1, keyColour);
    return glyph;
}

QImage drawnButton(QSize size, bool down, const QImage &glyph)
{
    PaintHost host;
    TSpeedButton button;
    button.SetBounds(buttonLeft, buttonTop, size.width(), size.height());
    host.add(button);
    if (!glyph.isNull())
        button.setGlyph(glyph);
    if (down)
        button.MouseDown(TMouseButton::mbLeft, 0, 5, 5);
    return host.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(button.BoundsRect());
}

// The faces at the layout's scales 1, 13/12 and 2, up and down: the whole picture at its place,
// clipped to the face, and the frame wherever the picture does not reach or has the transparent
// colour. At 13/12 the picture no longer covers the frame's top row, and its own strip shows
// below that row and down the left edge; at 2 it lies inside the frame on the button face.
TEST(TSpeedButtonDrawing, EveryScaleAndLookPixelForPixel)
{
    struct Case
    {
        const char *scale;
        QSize size;
        bool down;
        QPoint origin;
    };
    const std::vector<Case> cases{
        {"1", {73, 81}, false, {-4, -3}},    {"1", {73, 81}, true, {-3, -2}},
        {"13/12", {79, 88}, false, {-1, 1}}, {"13/12", {79, 88}, true, {0, 2}},
        {"2", {146, 162}, false, {32, 37}},  {"2", {146, 162}, true, {33, 38}},
    };
    const QImage glyph = stripedGlyph();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("scale ") + c.scale + (c.down ? " down" : " up"));
        const QImage frame = drawnButton(c.size, c.down, QImage());
        const QImage seen = drawnButton(c.size, c.down, glyph);
        ASSERT_EQ(seen.size(), c.size);
        int mismatches = 0;
        for (int y = 0; y < c.size.height(); ++y) {
            for (int x = 0; x < c.size.width(); ++x) {
                const QPoint inGlyph = QPoint(x, y) - c.origin;
                const bool covered = glyph.rect().contains(inGlyph) && glyph.pixel(inGlyph) != keyColour;
                const QRgb expected = covered ? glyph.pixel(inGlyph) : frame.pixel(x, y);
                if (seen.pixel(x, y) != expected && ++mismatches <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << seen.pixel(x, y)
                                  << " instead of " << expected;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
    // What a user sees at 13/12, up: the frame's top row, then the strip, then the picture.
    const QImage grown = drawnButton({79, 88}, false, glyph);
    EXPECT_EQ(grown.pixel(40, 0), drawnButton({79, 88}, false, QImage()).pixel(40, 0));
    EXPECT_EQ(grown.pixel(40, 1), qRgb(4, 4, 4));
    EXPECT_EQ(grown.pixel(40, 2), qRgb(4, 4, 4));
    EXPECT_EQ(grown.pixel(0, 40), qRgb(4, 4, 4));
    EXPECT_EQ(grown.pixel(1, 40), glyph.pixel(2, 39));
}

TEST(TSpeedButtonDrawing, TransparentPixelsShowTheFrameAndTheFaceBeneath)
{
    const QImage frame = frameOnly(false);
    ASSERT_NE(frame.pixel(0, 0), frame.pixel(36, 40)) << "the frame must differ from the face to be told apart";
    Fixture fixture;
    QImage glyph = testGlyph();
    glyph.setPixel(4, 3, keyColour);   // lands on the frame's corner
    glyph.setPixel(40, 43, keyColour); // lands on the face inside the frame
    fixture.button.setGlyph(glyph);
    const QImage seen = fixture.grabButton();
    EXPECT_EQ(seen.pixel(0, 0), frame.pixel(0, 0));
    EXPECT_EQ(seen.pixel(36, 40), frame.pixel(36, 40));
    EXPECT_EQ(seen.pixel(37, 40), glyph.pixel(41, 43));
}

TEST(TSpeedButtonDrawing, OpaqueButtonPutsTheButtonFaceUnderThePicture)
{
    Fixture fixture;
    QImage glyph = testGlyph();
    glyph.setPixel(4, 3, keyColour);
    fixture.button.setGlyph(glyph);
    fixture.button.setTransparent(false);
    EXPECT_EQ(fixture.grabButton().pixel(0, 0), colorToQColor(clBtnFace).rgb());
}

TEST(TSpeedButtonDrawing, StaysWithinItsRectangle)
{
    Fixture fixture;
    fixture.button.setGlyph(testGlyph());
    const QImage seen = fixture.grabHost();
    const QRgb background = colorToQColor(clRed).rgb();
    const QRect around = fixture.button.BoundsRect().adjusted(-1, -1, 1, 1);
    for (int x = around.left(); x <= around.right(); ++x) {
        EXPECT_EQ(seen.pixel(x, around.top()), background) << x;
        EXPECT_EQ(seen.pixel(x, around.bottom()), background) << x;
    }
    for (int y = around.top(); y <= around.bottom(); ++y) {
        EXPECT_EQ(seen.pixel(around.left(), y), background) << y;
        EXPECT_EQ(seen.pixel(around.right(), y), background) << y;
    }
}

// What reaches the handlers, in order.
struct Recorder
{
    explicit Recorder(TSpeedButton &button)
    {
        button.OnMouseDown = [this](TObject *, TMouseButton b, TShiftState, int x, int y) {
            log.push_back("down " + name(b) + " " + std::to_string(x) + "," + std::to_string(y));
        };
        button.OnMouseUp = [this](TObject *, TMouseButton b, TShiftState, int x, int y) {
            log.push_back("up " + name(b) + " " + std::to_string(x) + "," + std::to_string(y));
        };
        button.OnClick = [this](TObject *) { log.push_back("click"); };
    }

    static std::string name(TMouseButton button)
    {
        switch (button) {
        case TMouseButton::mbLeft: return "left";
        case TMouseButton::mbRight: return "right";
        case TMouseButton::mbMiddle: return "middle";
        }
        return {};
    }

    std::vector<std::string> log;
};

struct Message
{
    enum Kind { Press, Move, Release } kind;
    TMouseButton button;
    int x;
    int y;
};

void send(TSpeedButton &button, const Message &message)
{
    switch (message.kind) {
    case Message::Press: button.MouseDown(message.button, 0, message.x, message.y); break;
    case Message::Move: button.MouseMove(0, message.x, message.y); break;
    case Message::Release: button.MouseUp(message.button, 0, message.x, message.y); break;
    }
}

TEST(TSpeedButtonMouse, PressesMovesAndReleases)
{
    using L = Message;
    constexpr auto left = TMouseButton::mbLeft;
    constexpr auto right = TMouseButton::mbRight;
    constexpr auto middle = TMouseButton::mbMiddle;
    struct Case
    {
        const char *name;
        std::vector<Message> messages;
        std::vector<std::string> log;
        bool down;
        bool tracking;
    };
    const std::vector<Case> cases{
        {"left press", {{L::Press, left, 5, 6}}, {"down left 5,6"}, true, true},
        {"right press", {{L::Press, right, 5, 6}}, {"down right 5,6"}, false, false},
        {"middle press", {{L::Press, middle, 5, 6}}, {"down middle 5,6"}, false, false},
        {"left click", {{L::Press, left, 5, 6}, {L::Release, left, 5, 6}}, {"down left 5,6", "up left 5,6", "click"},
         false, false},
        {"released on the last pixel", {{L::Press, left, 5, 6}, {L::Release, left, 72, 80}},
         {"down left 5,6", "up left 72,80", "click"}, false, false},
        {"released right of it", {{L::Press, left, 5, 6}, {L::Release, left, 73, 40}},
         {"down left 5,6", "up left 73,40"}, false, false},
        {"released below it", {{L::Press, left, 5, 6}, {L::Release, left, 40, 81}},
         {"down left 5,6", "up left 40,81"}, false, false},
        {"cancel mode", {{L::Press, left, 5, 6}, {L::Release, left, -1, -1}}, {"down left 5,6", "up left -1,-1"},
         false, false},
        {"dragged out", {{L::Press, left, 5, 6}, {L::Move, left, 100, 6}}, {"down left 5,6"}, false, true},
        {"dragged out and back", {{L::Press, left, 5, 6}, {L::Move, left, 100, 6}, {L::Move, left, 0, 0}},
         {"down left 5,6"}, true, true},
        {"moved without a press", {{L::Move, left, 5, 6}}, {}, false, false},
        {"right click", {{L::Press, right, 5, 6}, {L::Release, right, 5, 6}}, {"down right 5,6", "up right 5,6"},
         false, false},
        {"right release while the left is held",
         {{L::Press, left, 5, 6}, {L::Press, right, 5, 6}, {L::Release, right, 5, 6}},
         {"down left 5,6", "down right 5,6", "up right 5,6", "click"}, false, false},
        {"left release after that", {{L::Press, left, 5, 6}, {L::Release, right, 5, 6}, {L::Release, left, 5, 6}},
         {"down left 5,6", "up right 5,6", "click", "up left 5,6"}, false, false},
        {"double click", {{L::Press, left, 1, 1}, {L::Release, left, 1, 1}, {L::Press, left, 1, 1},
          {L::Release, left, 1, 1}},
         {"down left 1,1", "up left 1,1", "click", "down left 1,1", "up left 1,1", "click"}, false, false},
    };
    for (const Case &c : cases) {
        TSpeedButton button;
        button.SetBounds(0, 0, 73, 81);
        Recorder recorder(button);
        for (const Message &message : c.messages)
            send(button, message);
        EXPECT_EQ(recorder.log, c.log) << c.name;
        EXPECT_EQ(button.isDown(), c.down) << c.name;
        EXPECT_EQ(button.isTracking(), c.tracking) << c.name;
    }
}

TEST(TSpeedButtonMouse, HiddenWhilePressedItIsNeverSeenDown)
{
    Fixture fixture;
    fixture.button.setGlyph(testGlyph());
    fixture.host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixture.host));
    bool downDuringRelease = false;
    fixture.button.OnMouseDown = [&](TObject *, TMouseButton, TShiftState, int, int) {
        fixture.button.setVisible(false);
    };
    fixture.button.OnMouseUp = [&](TObject *, TMouseButton, TShiftState, int, int) {
        fixture.button.setVisible(true);
        downDuringRelease = fixture.button.isDown();
    };
    PaintHost::flushPaints();
    const auto paintedBefore = fixture.button.paintedLooks.size();

    fixture.button.MouseDown(TMouseButton::mbLeft, 0, 5, 5);
    PaintHost::flushPaints();
    fixture.button.MouseUp(TMouseButton::mbLeft, 0, 5, 5);
    PaintHost::flushPaints();

    EXPECT_TRUE(downDuringRelease) << "the release handler runs before the button comes up";
    const std::vector<bool> looks(fixture.button.paintedLooks.begin() + long(paintedBefore),
                                  fixture.button.paintedLooks.end());
    EXPECT_EQ(looks, std::vector<bool>{false}) << "painted once, after the release, in the up look";
}

TEST(TSpeedButtonMouse, FailingReleaseHandlerStillBringsTheButtonUpWithoutAClick)
{
    TSpeedButton button;
    button.SetBounds(0, 0, 73, 81);
    int clicks = 0;
    button.OnClick = [&](TObject *) { ++clicks; };
    button.OnMouseUp = [](TObject *, TMouseButton, TShiftState, int, int) {
        throw EOutOfResources(QStringLiteral("Not enough timers available"));
    };
    button.MouseDown(TMouseButton::mbLeft, 0, 5, 5);
    EXPECT_THROW(button.MouseUp(TMouseButton::mbLeft, 0, 5, 5), EOutOfResources);
    EXPECT_FALSE(button.isDown());
    EXPECT_FALSE(button.isTracking());
    EXPECT_EQ(clicks, 0);
}

TEST(TSpeedButtonMouse, LookChangesRepaintOnlyWhileVisible)
{
    Fixture fixture;
    fixture.host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixture.host));
    PaintHost::flushPaints();
    const int before = fixture.host.paintCount();
    fixture.button.MouseDown(TMouseButton::mbLeft, 0, 5, 5);
    PaintHost::flushPaints();
    EXPECT_EQ(fixture.host.paintCount(), before + 1);

    fixture.button.setVisible(false);
    PaintHost::flushPaints();
    const int hidden = fixture.host.paintCount();
    fixture.button.MouseMove(0, 100, 100);
    fixture.button.MouseMove(0, 5, 5);
    PaintHost::flushPaints();
    EXPECT_EQ(fixture.host.paintCount(), hidden);
}

} // namespace
