#include "AccessibleButton.h"

#include "EventDispatch.h"
#include "TForm.h"
#include "TGraphicControl.h"

QString AccessibleButton::text(QAccessible::Text t) const
{
    if (t != QAccessible::Description)
        return AccessiblePaintedControl::text(t);
    const TGraphicControl *button = control();
    return button ? button->Hint : QString();
}

QAccessible::State AccessibleButton::state() const
{
    QAccessible::State state = AccessiblePaintedControl::state();
    const TGraphicControl *button = control();
    if (!button)
        return state;
    state.pressed = button->isDown();
    state.focusable = !state.invisible && button->acceptsFocus();
    state.focused = form()->focusedPaintedControl() == button;
    return state;
}

void *AccessibleButton::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface && control())
        return static_cast<QAccessibleActionInterface *>(this);
    return AccessiblePaintedControl::interface_cast(type);
}

QStringList AccessibleButton::actionNames() const
{
    // Only a button that shows can be pressed, and not while the mouse holds the capture.
    const TGraphicControl *button = control();
    if (!button || !form()->isShowing(button) || form()->captureControl())
        return {};
    return {pressAction()};
}

void AccessibleButton::doAction(const QString &actionName)
{
    if (actionName != pressAction() || !actionNames().contains(actionName))
        return;
    // As a press from the keyboard: the button takes the focus first.
    TGraphicControl *button = control();
    form()->focusOrder().focus(button, Qt::OtherFocusReason);
    dispatchEvent([button] { button->press(); });
    dispatchEvent([button] { button->release(); });
}

QStringList AccessibleButton::keyBindingsForAction(const QString &) const
{
    return {};
}
