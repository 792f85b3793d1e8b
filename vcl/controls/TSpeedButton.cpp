#include "TSpeedButton.h"

#include "BitmapReader.h"
#include "Exception.h"
#include "PropertyValue.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

#include <algorithm>

namespace {

constexpr int frameWidth = 2;

// The platform knows these properties, but this library draws only their defaults.
void requireDefault(const DfmProperty &property, bool isDefault, const char *defaultValue)
{
    if (!isDefault)
        PropertyValue::fail(property, QStringLiteral("only %1 is supported").arg(QLatin1String(defaultValue)));
}

QImage readGlyph(const DfmProperty &property)
{
    try {
        return BitmapReader::read(PropertyValue::toBinary(property));
    } catch (const EInvalidGraphic &error) {
        PropertyValue::fail(property, error.Message());
    }
}

} // namespace

void TSpeedButton::setGlyph(const QImage &glyph)
{
    m_glyph = glyph;
    // Made when the button is painted: a button that another one covers never needs it.
    m_drawnGlyph = QImage();
    Invalidate();
}

void TSpeedButton::setTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    Invalidate();
}

// Every pixel of the bottom-left pixel's colour lets the face show through.
void TSpeedButton::updateDrawnGlyph()
{
    m_drawnGlyph = m_glyph.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = m_drawnGlyph.pixel(0, m_drawnGlyph.height() - 1);
    for (int y = 0; y < m_drawnGlyph.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_drawnGlyph.scanLine(y));
        for (int x = 0; x < m_drawnGlyph.width(); ++x) {
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
}

QPoint TSpeedButton::glyphOrigin(QSize buttonSize, QSize glyphSize, bool down)
{
    // Integer division truncates toward zero, as the platform's div does.
    const int innerWidth = buttonSize.width() - 2 * frameWidth;
    const int innerHeight = buttonSize.height() - 2 * frameWidth;
    const int shift = down ? 1 : 0;
    return {frameWidth + (innerWidth - glyphSize.width() + 1) / 2 + shift,
            frameWidth + (innerHeight - glyphSize.height() + 1) / 2 + shift};
}

void TSpeedButton::paint(QPainter &painter)
{
    if (m_drawnGlyph.isNull() && !m_glyph.isNull())
        updateDrawnGlyph();
    const Look current{QSize(Width(), Height()), m_down, m_transparent, m_drawnGlyph, QApplication::palette(),
                       colorToQColor(clBtnFace).rgb(), painter.device()->devicePixelRatio()};
    painter.drawImage(0, 0, m_pictures.picture(current, &TSpeedButton::picture));
}

QImage TSpeedButton::picture(const Look &look)
{
    QImage picture = newPicture(look.size, look.devicePixelRatio);
    if (picture.isNull())
        return picture;
    QPainter painter(&picture);
    const QRect face(QPoint(0, 0), look.size);
    const QBrush faceBrush{QColor(look.face)};
    qDrawWinButton(&painter, face, look.palette, look.down, &faceBrush);
    if (!look.glyph.isNull()) {
        const QPoint origin = glyphOrigin(face.size(), look.glyph.size(), look.down);
        // Opaque drawing puts the button face where the picture is transparent.
        if (!look.transparent)
            painter.fillRect(QRect(origin, look.glyph.size()), faceBrush);
        painter.drawImage(origin, look.glyph);
    }
    return picture;
}

void TSpeedButton::setDown(bool down)
{
    if (down == m_down)
        return;
    m_down = down;
    if (Visible())
        Invalidate();
}

void TSpeedButton::endTracking()
{
    m_tracking = false;
    setDown(false);
}

void TSpeedButton::press()
{
    m_pressedWithoutMouse = true;
    MouseDown(TMouseButton::mbLeft, ssLeft, Width() / 2, Height() / 2);
}

void TSpeedButton::release()
{
    m_pressedWithoutMouse = true;
    try {
        MouseUp(TMouseButton::mbLeft, 0, Width() / 2, Height() / 2);
    } catch (...) {
        m_pressedWithoutMouse = false;
        throw;
    }
    m_pressedWithoutMouse = false;
}

void TSpeedButton::abandon()
{
    if (m_tracking)
        endTracking();
    m_pressedWithoutMouse = false;
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != TMouseButton::mbLeft)
        return;
    setDown(true);
    m_tracking = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (m_tracking)
        setDown(QRect(0, 0, Width(), Height()).contains(X, Y));
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The release handler may show the button again; whatever it does, the button is
    // back in its up look before anything repaints, so it is never seen pressed.
    try {
        TGraphicControl::MouseUp(Button, Shift, X, Y);
    } catch (...) {
        if (m_tracking)
            endTracking();
        throw;
    }
    if (!m_tracking)
        return;
    endTracking();
    if (X >= 0 && X < Width() && Y >= 0 && Y < Height())
        Click();
}

bool TSpeedButton::readProperty(const DfmProperty &property)
{
    using namespace PropertyValue;
    const QString &name = property.name;
    if (name == QLatin1String("Glyph.Data"))
        setGlyph(readGlyph(property));
    else if (name == QLatin1String("Transparent"))
        setTransparent(toBoolean(property));
    else if (name == QLatin1String("Flat"))
        requireDefault(property, !toBoolean(property), "False");
    else if (name == QLatin1String("NumGlyphs"))
        requireDefault(property, toInteger(property) == 1, "1");
    else if (name == QLatin1String("GroupIndex"))
        requireDefault(property, toInteger(property) == 0, "0");
    else
        return TGraphicControl::readProperty(property);
    return true;
}
