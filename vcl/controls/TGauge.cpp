#include "TGauge.h"

#include "PropertyValue.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

void TGauge::setMinValue(int value)
{
    if (value == m_minValue)
        return;
    m_minValue = value;
    m_progress = std::max(m_progress, value);
    Invalidate();
}

void TGauge::setMaxValue(int value)
{
    if (value == m_maxValue)
        return;
    m_maxValue = value;
    m_progress = std::min(m_progress, value);
    Invalidate();
}

void TGauge::setProgress(int value)
{
    const int clamped = std::clamp(value, m_minValue, std::max(m_minValue, m_maxValue));
    if (clamped == m_progress)
        return;
    const int before = percentage();
    m_progress = clamped;
    if (percentage() != before)
        Invalidate();
}

void TGauge::setShowText(bool showText)
{
    if (showText == m_showText)
        return;
    m_showText = showText;
    Invalidate();
}

void TGauge::setBorderStyle(TBorderStyle borderStyle)
{
    if (borderStyle == m_borderStyle)
        return;
    m_borderStyle = borderStyle;
    Invalidate();
}

void TGauge::setForeColor(TColor color)
{
    if (color == m_foreColor)
        return;
    m_foreColor = color;
    Invalidate();
}

void TGauge::setBackColor(TColor color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    Invalidate();
}

int TGauge::percentage() const
{
    if (m_maxValue == m_minValue)
        return 0;
    const double done = double(qint64(m_progress) - m_minValue) * 100.0;
    return static_cast<int>(std::trunc(done / double(qint64(m_maxValue) - m_minValue)));
}

std::optional<QString> TGauge::shownText() const
{
    return percentText(percentage());
}

QString TGauge::percentText(int percentage)
{
    return QStringLiteral("%1%").arg(percentage);
}

TGauge::Look TGauge::look(qreal devicePixelRatio) const
{
    return {QSize(Width(), Height()), percentage(), m_showText, m_borderStyle,
            colorToQColor(m_foreColor).rgb(), colorToQColor(m_backColor).rgb(), Font(), devicePixelRatio};
}

QRect TGauge::innerRect(const Look &look)
{
    const QRect whole(QPoint(0, 0), look.size);
    return look.borderStyle == TBorderStyle::bsSingle ? whole.adjusted(1, 1, -1, -1) : whole;
}

int TGauge::barEnd() const
{
    return barEnd(look(1));
}

// The bar's end is a column of the whole gauge, not an offset into the inner area, and
// may reach one past the inner area's right edge; both as the platform's gauge has it.
int TGauge::barEnd(const Look &look)
{
    const int span = innerRect(look).width() + 1;
    const int end = static_cast<int>(std::trunc(span * (look.percentage * 0.01)));
    return std::min(span, end);
}

namespace {

// A logical rectangle in device pixels, each edge rounded as the image's own size is,
// so neighbouring areas share their edges and none is smoothed.
QRect toDevice(const QRect &rect, qreal ratio)
{
    return QRect(QPoint(qRound(rect.left() * ratio), qRound(rect.top() * ratio)),
                 QPoint(qRound((rect.right() + 1) * ratio) - 1, qRound((rect.bottom() + 1) * ratio) - 1));
}

} // namespace

QImage TGauge::render(qreal devicePixelRatio) const
{
    return picture(look(devicePixelRatio));
}

QImage TGauge::picture(const Look &look)
{
    const qreal ratio = look.devicePixelRatio;
    QImage image(look.size.expandedTo(QSize(0, 0)) * ratio, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::black);
    const QRect inner = innerRect(look);
    {
        QPainter painter(&image);
        painter.fillRect(toDevice(inner, ratio), QColor(look.backColor));
        const int end = barEnd(look);
        // The bar runs down to the row the inner height plus one names, like its end.
        const int bottom = inner.height() + 1;
        const QRect bar(inner.left(), inner.top(), end - inner.left(), bottom - inner.top());
        if (end > inner.left())
            painter.fillRect(toDevice(bar, ratio), QColor(look.foreColor));
    }
    image.setDevicePixelRatio(ratio);
    if (look.showText)
        drawText(image, look);
    return image;
}

// The text is drawn white on black apart from the picture and then combined with it
// by exclusive or, so every glyph pixel shows the complement of what lies beneath.
void TGauge::drawText(QImage &image, const Look &look)
{
    const QRect inner = innerRect(look);
    const QString text = percentText(look.percentage);
    QFont font = look.font.toQFont();
    // Smoothed edges would not invert to a clean complement.
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    const int x = (inner.width() + 1 - metrics.horizontalAdvance(text)) / 2;
    const int y = (inner.height() + 1 - metrics.height()) / 2;

    QImage glyphs(image.size(), QImage::Format_RGB32);
    glyphs.setDevicePixelRatio(image.devicePixelRatio());
    glyphs.fill(Qt::black);
    {
        QPainter painter(&glyphs);
        painter.setClipRect(inner);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(x, y + metrics.ascent(), text);
    }
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawImage(0, 0, glyphs);
}

void TGauge::paint(QPainter &painter)
{
    painter.drawImage(0, 0, m_pictures.picture(look(painter.device()->devicePixelRatio()), &TGauge::picture));
}

bool TGauge::readProperty(const DfmProperty &property)
{
    using namespace PropertyValue;
    const QString &name = property.name;
    if (name == QLatin1String("Kind"))
        toEnum(property, {QStringLiteral("gkHorizontalBar")});
    else if (name == QLatin1String("MinValue"))
        setMinValue(toInteger(property));
    else if (name == QLatin1String("MaxValue"))
        setMaxValue(toInteger(property));
    else if (name == QLatin1String("Progress"))
        setProgress(toInteger(property));
    else if (name == QLatin1String("ShowText"))
        setShowText(toBoolean(property));
    else if (name == QLatin1String("BorderStyle"))
        setBorderStyle(TBorderStyle(toEnum(property, {QStringLiteral("bsNone"), QStringLiteral("bsSingle")})));
    else if (name == QLatin1String("ForeColor"))
        setForeColor(toColor(property));
    else if (name == QLatin1String("BackColor"))
        setBackColor(toColor(property));
    else
        return TGraphicControl::readProperty(property);
    return true;
}
