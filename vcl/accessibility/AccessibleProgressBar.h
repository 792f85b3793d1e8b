#pragma once

#include "AccessiblePaintedControl.h"

// A painted control that shows a value on a scale, as assistive technology sees it: a
// read-only progress bar with its name, its value and, as its value text, the text it
// shows (a gauge's percentage).
class AccessibleProgressBar : public AccessiblePaintedControl, public QAccessibleValueInterface
{
public:
    using AccessiblePaintedControl::AccessiblePaintedControl;

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // The value counted from the scale's minimum; read only. Qt's bridge would step any
    // value by a tenth of its range and report success, unless no minimum is given: so
    // none is, and the minimum reads as 0.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

protected:
    QAccessible::Role ownRole() const override { return QAccessible::ProgressBar; }
};
