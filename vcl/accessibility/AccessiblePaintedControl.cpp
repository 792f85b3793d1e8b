#include "AccessiblePaintedControl.h"

#include "EventDispatch.h"
#include "TForm.h"
#include "TGauge.h"
#include "TLabel.h"
#include "TSpeedButton.h"

#include <algorithm>

AccessiblePaintedControl::AccessiblePaintedControl(QAccessibleInterface *formInterface, TGraphicControl *control)
    : m_formInterface(formInterface)
    , m_control(control)
{
}

template<class ControlClass>
const ControlClass *AccessiblePaintedControl::as() const
{
    // A control the form no longer holds may be gone: it is not looked at.
    return isValid() ? dynamic_cast<const ControlClass *>(m_control) : nullptr;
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
    if (t == QAccessible::Name) {
        if (const auto *label = as<TLabel>())
            return label->Caption().trimmed();
        if (const auto *control = as<TGraphicControl>())
            return control->AccessibleName;
    }
    if (t == QAccessible::Description) {
        if (const auto *button = as<TSpeedButton>())
            return button->Hint;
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
    return QRect(form()->mapToGlobal(bounds.topLeft()), bounds.size());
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
    const TForm *form = this->form();
    state.invisible = !form || !form->isShowing(m_control);
    if (const auto *button = as<TSpeedButton>()) {
        state.pressed = button->isDown();
        state.focusable = !state.invisible;
        state.focused = form && form->focusedPaintedControl() == m_control;
    }
    if (as<TGauge>())
        state.readOnly = true;
    return state;
}

void *AccessiblePaintedControl::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface && as<TGauge>())
        return static_cast<QAccessibleValueInterface *>(this);
    if (type == QAccessible::ActionInterface && as<TSpeedButton>())
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QVariant AccessiblePaintedControl::currentValue() const
{
    const auto *gauge = as<TGauge>();
    return gauge ? QVariant(gauge->Progress() - gauge->MinValue()) : QVariant();
}

void AccessiblePaintedControl::setCurrentValue(const QVariant &)
{
    // Only the test run sets the gauge.
}

QVariant AccessiblePaintedControl::maximumValue() const
{
    const auto *gauge = as<TGauge>();
    return gauge ? QVariant(gauge->MaxValue() - gauge->MinValue()) : QVariant();
}

QVariant AccessiblePaintedControl::minimumValue() const
{
    return {};
}

QVariant AccessiblePaintedControl::minimumStepSize() const
{
    return 0;
}

QStringList AccessiblePaintedControl::actionNames() const
{
    // Only a face that shows can be pressed, and not while the mouse holds the capture.
    const TForm *form = this->form();
    if (!as<TSpeedButton>() || !form->isShowing(m_control) || form->captureControl())
        return {};
    return {pressAction()};
}

void AccessiblePaintedControl::doAction(const QString &actionName)
{
    if (actionName != pressAction() || !actionNames().contains(actionName))
        return;
    // As a press from the keyboard: the face takes the focus first.
    auto *button = static_cast<TSpeedButton *>(m_control);
    form()->focusOrder().focus(button, Qt::OtherFocusReason);
    dispatchEvent([button] { button->press(); });
    dispatchEvent([button] { button->release(true); });
}

QStringList AccessiblePaintedControl::keyBindingsForAction(const QString &) const
{
    return {};
}
