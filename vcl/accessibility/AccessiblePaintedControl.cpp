#include "AccessiblePaintedControl.h"

#include "TForm.h"
#include "TGraphicControl.h"

#include <algorithm>

AccessiblePaintedControl::AccessiblePaintedControl(QAccessibleInterface *formInterface, TGraphicControl *control)
    : m_formInterface(formInterface)
    , m_control(control)
{
}

TGraphicControl *AccessiblePaintedControl::control() const
{
    return isValid() ? m_control : nullptr;
}

TForm *AccessiblePaintedControl::form() const
{
    return m_formInterface->isValid() ? static_cast<TForm *>(m_formInterface->object()) : nullptr;
}

bool AccessiblePaintedControl::isValid() const
{
    const TForm *form = this->form();
    if (!form)
        return false;
    const std::vector<TControl *> &controls = form->Controls();
    return std::find(controls.begin(), controls.end(), m_control) != controls.end();
}

QObject *AccessiblePaintedControl::object() const
{
    return nullptr;
}

QWindow *AccessiblePaintedControl::window() const
{
    return m_formInterface->window();
}

QAccessibleInterface *AccessiblePaintedControl::parent() const
{
    return m_formInterface;
}

QAccessibleInterface *AccessiblePaintedControl::child(int) const
{
    return nullptr;
}

int AccessiblePaintedControl::childCount() const
{
    return 0;
}

int AccessiblePaintedControl::indexOfChild(const QAccessibleInterface *) const
{
    return -1;
}

QAccessibleInterface *AccessiblePaintedControl::childAt(int, int) const
{
    return nullptr;
}

QString AccessiblePaintedControl::text(QAccessible::Text t) const
{
    const TGraphicControl *control = this->control();
    return control && t == QAccessible::Name ? control->AccessibleName : QString();
}

void AccessiblePaintedControl::setText(QAccessible::Text, const QString &)
{
}

QRect AccessiblePaintedControl::rect() const
{
    const TGraphicControl *control = this->control();
    if (!control)
        return {};
    const QRect bounds = control->BoundsRect();
    return QRect(form()->mapToGlobal(bounds.topLeft()), bounds.size());
}

QAccessible::Role AccessiblePaintedControl::role() const
{
    return isValid() ? ownRole() : QAccessible::NoRole;
}

QAccessible::State AccessiblePaintedControl::state() const
{
    QAccessible::State state;
    const TForm *form = this->form();
    state.invisible = !form || !form->isShowing(m_control);
    return state;
}

void *AccessiblePaintedControl::interface_cast(QAccessible::InterfaceType)
{
    return nullptr;
}
