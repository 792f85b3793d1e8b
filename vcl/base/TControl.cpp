#include "TControl.h"

#include "PropertyValue.h"
#include "TWinControl.h"

void TControl::setParent(TWinControl *parent)
{
    m_parent = parent;
    if (!parent)
        return;
    parentColorChanged(parent->Color());
    parentFontChanged(parent->Font());
    setBiDiMode(parent->BiDiMode());
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    const QRect bounds(left, top, width, height);
    if (bounds == m_bounds)
        return;
    m_bounds = bounds;
    boundsChanged();
}

void TControl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    visibleChanged();
}

void TControl::setColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    m_parentColor = false;
    colorChanged();
}

void TControl::setParentColor(bool parentColor)
{
    m_parentColor = parentColor;
    if (parentColor && m_parent)
        parentColorChanged(m_parent->Color());
}

void TControl::setFont(const TFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    m_parentFont = false;
    fontChanged();
}

void TControl::setParentFont(bool parentFont)
{
    m_parentFont = parentFont;
    if (parentFont && m_parent)
        parentFontChanged(m_parent->Font());
}

void TControl::setBiDiMode(TBiDiMode mode)
{
    if (mode == m_bidiMode)
        return;
    m_bidiMode = mode;
    bidiModeChanged();
}

QString TControl::textInReadingOrder(const QString &text) const
{
    if (!UseRightToLeftReading())
        return text;
    return QChar(0x202B) + text + QChar(0x202C);
}

void TControl::parentColorChanged(TColor color)
{
    if (!m_parentColor || color == m_color)
        return;
    m_color = color;
    colorChanged();
}

void TControl::parentFontChanged(const TFont &font)
{
    if (!m_parentFont || font == m_font)
        return;
    m_font = font;
    fontChanged();
}

int TControl::scaleValue(int value, int multiplier, int divider)
{
    const qint64 product = qint64(value) * multiplier;
    const qint64 magnitude = (2 * (product < 0 ? -product : product) + divider) / (2 * qint64(divider));
    return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

void TControl::ScaleBy(int multiplier, int divider)
{
    const int left = scaleValue(m_bounds.left(), multiplier, divider);
    const int top = scaleValue(m_bounds.top(), multiplier, divider);
    const int right = scaleValue(m_bounds.left() + m_bounds.width(), multiplier, divider);
    const int bottom = scaleValue(m_bounds.top() + m_bounds.height(), multiplier, divider);
    SetBounds(left, top, right - left, bottom - top);
    if (!m_parentFont && m_font.Height != 0) {
        m_font.Height = scaleValue(m_font.Height, multiplier, divider);
        fontChanged();
    }
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState, int, int)
{
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

bool TControl::readProperty(const DfmProperty &property)
{
    using namespace PropertyValue;
    const QString &name = property.name;
    if (name == QLatin1String("Left"))
        SetBounds(toInteger(property), Top(), Width(), Height());
    else if (name == QLatin1String("Top"))
        SetBounds(Left(), toInteger(property), Width(), Height());
    else if (name == QLatin1String("Width"))
        SetBounds(Left(), Top(), toInteger(property), Height());
    else if (name == QLatin1String("Height"))
        SetBounds(Left(), Top(), Width(), toInteger(property));
    else if (name == QLatin1String("Visible"))
        setVisible(toBoolean(property));
    else if (name == QLatin1String("Color"))
        setColor(toColor(property));
    else if (name == QLatin1String("ParentColor"))
        setParentColor(toBoolean(property));
    else if (name == QLatin1String("ParentFont"))
        setParentFont(toBoolean(property));
    else if (name == QLatin1String("Hint"))
        Hint = toString(property);
    else if (name == QLatin1String("ShowHint"))
        ShowHint = toBoolean(property);
    else if (name == QLatin1String("ParentShowHint"))
        ParentShowHint = toBoolean(property);
    else if (name.startsWith(QLatin1String("Font."))) {
        TFont font = m_font;
        if (!readFontProperty(property, font))
            return false;
        m_parentFont = false;
        if (!(font == m_font)) {
            m_font = font;
            fontChanged();
        }
    } else
        return TComponent::readProperty(property);
    return true;
}

bool TControl::assignEvent(const QString &eventName, const TMethod &method)
{
    if (eventName == QLatin1String("OnClick"))
        return assignMethod(OnClick, method);
    if (eventName == QLatin1String("OnMouseDown"))
        return assignMethod(OnMouseDown, method);
    if (eventName == QLatin1String("OnMouseUp"))
        return assignMethod(OnMouseUp, method);
    return TComponent::assignEvent(eventName, method);
}
