#include "TLabel.h"

#include "PropertyValue.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// "&" marks an accelerator and "&&" stands for one "&", as the platform draws labels.
constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;

QString withoutAccelerators(const QString &caption)
{
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && ++i == caption.size())
            break;
        plain += caption[i];
    }
    return plain;
}

} // namespace

TLabel::TLabel()
{
    setParentColor(true);
}

void TLabel::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    adjustBounds();
    Invalidate();
}

void TLabel::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    adjustBounds();
}

void TLabel::setTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    Invalidate();
}

void TLabel::adjustBounds()
{
    if (!m_autoSize || isLoading())
        return;
    const QFontMetrics metrics(Font().toQFont());
    // An empty label keeps the size of one space, so that it can still be seen.
    const QString measured = m_caption.isEmpty() ? QStringLiteral(" ") : withoutAccelerators(m_caption);
    const int width = metrics.horizontalAdvance(measured);
    SetBounds(Left(), Top(), width, metrics.height());
}

TLabel::Look TLabel::look(qreal devicePixelRatio) const
{
    return {QSize(Width(), Height()), m_caption, Font(), colorToQColor(Color()).rgb(),
            colorToQColor(Font().Color).rgb(), UseRightToLeftReading(), devicePixelRatio};
}

void TLabel::paint(QPainter &painter)
{
    const Look current = look(painter.device()->devicePixelRatio());
    if (m_transparent)
        drawCaption(painter, current, false);
    else
        painter.drawImage(0, 0, m_pictures.picture(current, &TLabel::picture));
}

QImage TLabel::picture(const Look &look)
{
    QImage picture = newPicture(look.size, look.devicePixelRatio);
    if (!picture.isNull()) {
        QPainter painter(&picture);
        drawCaption(painter, look, true);
    }
    return picture;
}

void TLabel::drawCaption(QPainter &painter, const Look &look, bool opaque)
{
    const QRect area(QPoint(0, 0), look.size);
    painter.save();
    if (opaque)
        painter.fillRect(area, QColor(look.color));
    painter.setFont(look.font.toQFont());
    painter.setPen(QColor(look.fontColor));
    // Right-to-left reading moves neutral characters at the ends; the text stays at the left.
    painter.setLayoutDirection(look.rightToLeftReading ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(area, textFlags | Qt::AlignAbsolute, look.caption);
    painter.restore();
}

void TLabel::fontChanged()
{
    adjustBounds();
    TGraphicControl::fontChanged();
}

void TLabel::bidiModeChanged()
{
    Invalidate();
}

void TLabel::ScaleBy(int multiplier, int divider)
{
    TGraphicControl::ScaleBy(multiplier, divider);
    adjustBounds();
}

void TLabel::Loaded()
{
    TGraphicControl::Loaded();
    adjustBounds();
}

bool TLabel::readProperty(const DfmProperty &property)
{
    using namespace PropertyValue;
    const QString &name = property.name;
    if (name == QLatin1String("Caption"))
        setCaption(toString(property));
    else if (name == QLatin1String("AutoSize"))
        setAutoSize(toBoolean(property));
    else if (name == QLatin1String("Transparent"))
        setTransparent(toBoolean(property));
    else if (!TGraphicControl::readProperty(property))
        return false;
    return true;
}
