#pragma once

#include "AccessiblePaintedControl.h"

// A pressable painted control as assistive technology sees it: a push button with its name,
// its hint as description, pressed while its look is down, and the action Press, a press
// and release of the left button at its centre.
class AccessibleButton : public AccessiblePaintedControl, public QAccessibleActionInterface
{
public:
    using AccessiblePaintedControl::AccessiblePaintedControl;

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

protected:
    QAccessible::Role ownRole() const override { return QAccessible::PushButton; }
};
