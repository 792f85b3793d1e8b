#include "AccessiblePaintedControl.h"

#include "AccessibleForm.h"
#include "TForm.h"
#include "TGauge.h"
#include "TLabel.h"
#include "TSpeedButton.h"

AccessiblePaintedControl::AccessiblePaintedControl(const AccessibleForm *form, TGraphicControl *control)
    : m_form(form)
    , m_control(control)
{
}

template<class ControlClass>
const ControlClass *AccessiblePaintedControl::as() const
{
    // A control the form no longer holds may be gone: it is not looked at.
    return isValid() ? dynamic_cast<const ControlClass *>(m_control) : nullptr;
}

bool AccessiblePaintedControl::isValid() const
{
    return m_form->holds(m_control);
}

QObject *AccessiblePaintedControl::object() const
{
    return nullptr;
}

QWindow *AccessiblePaintedControl::window() const
{
    return m_form->window();
}

QAccessibleInterface *AccessiblePaintedControl::parent() const
{
    return const_cast<AccessibleForm *>(m_form);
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
    if (t == QAccessible::Name) {
        if (const auto *label = as<TLabel>())
            return label->Caption().trimmed();
        if (const auto *control = as<TGraphicControl>())
            return control->Hint;
    }
    if (t == QAccessible::Value) {
        if (const auto *gauge = as<TGauge>())
            return QStringLiteral("%1%").arg(gauge->percentage());
    }
    return {};
}

void AccessiblePaintedControl::setText(QAccessible::Text, const QString &)
{
}

QRect AccessiblePaintedControl::rect() const
{
    const auto *control = as<TGraphicControl>();
    if (!control)
        return {};
    const QRect bounds = control->BoundsRect();
    return QRect(m_form->form()->mapToGlobal(bounds.topLeft()), bounds.size());
}

QAccessible::Role AccessiblePaintedControl::role() const
{
    if (as<TSpeedButton>())
        return QAccessible::PushButton;
    if (as<TGauge>())
        return QAccessible::ProgressBar;
    if (as<TLabel>())
        return QAccessible::StaticText;
    return as<TGraphicControl>() ? QAccessible::Graphic : QAccessible::NoRole;
}

QAccessible::State AccessiblePaintedControl::state() const
{
    QAccessible::State state;
    state.invisible = !m_form->shows(m_control);
    if (const auto *button = as<TSpeedButton>())
        state.pressed = button->isDown();
    return state;
}

void *AccessiblePaintedControl::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface && as<TGauge>())
        return static_cast<QAccessibleValueInterface *>(this);
    return nullptr;
}

QVariant AccessiblePaintedControl::currentValue() const
{
    const auto *gauge = as<TGauge>();
    return gauge ? QVariant(gauge->Progress()) : QVariant();
}

void AccessiblePaintedControl::setCurrentValue(const QVariant &)
{
    // Only the test run sets the gauge.
}

QVariant AccessiblePaintedControl::maximumValue() const
{
    const auto *gauge = as<TGauge>();
    return gauge ? QVariant(gauge->MaxValue()) : QVariant();
}

QVariant AccessiblePaintedControl::minimumValue() const
{
    const auto *gauge = as<TGauge>();
    return gauge ? QVariant(gauge->MinValue()) : QVariant();
}

QVariant AccessiblePaintedControl::minimumStepSize() const
{
    return 0;
}
