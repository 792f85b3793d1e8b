#include "TWinControl.h"

#include "PropertyValue.h"

#include <QWidget>

#include <algorithm>

void TWinControl::InsertControl(TControl *control)
{
    m_controls.push_back(control);
    control->setParent(this);
}

void TWinControl::RemoveControl(TControl *control)
{
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), control), m_controls.end());
}

TWinControl *TWinControl::windowedChildHolding(const QWidget *widget) const
{
    if (!widget)
        return nullptr;
    for (TControl *control : m_controls) {
        TWinControl *windowed = control->asWindowed();
        if (windowed && (windowed->widget() == widget || windowed->widget()->isAncestorOf(widget)))
            return windowed;
    }
    return nullptr;
}

bool TWinControl::readProperty(const DfmProperty &property)
{
    if (property.name == QLatin1String("TabOrder"))
        TabOrder = PropertyValue::toInteger(property);
    else if (property.name == QLatin1String("TabStop"))
        TabStop = PropertyValue::toBoolean(property);
    else
        return TControl::readProperty(property);
    return true;
}

void TWinControl::boundsChanged()
{
    if (Parent())
        widget()->setGeometry(BoundsRect());
}

void TWinControl::visibleChanged()
{
    if (Parent())
        widget()->setVisible(Visible());
}

void TWinControl::colorChanged()
{
    for (TControl *control : m_controls)
        control->parentColorChanged(Color());
}

void TWinControl::fontChanged()
{
    for (TControl *control : m_controls)
        control->parentFontChanged(Font());
}
