#pragma once

#include "AccessiblePaintedControl.h"

// A painted control that shows a text, as assistive technology sees it: static text named
// by that text, without the blanks at its ends.
class AccessibleStaticText : public AccessiblePaintedControl
{
public:
    using AccessiblePaintedControl::AccessiblePaintedControl;

    QString text(QAccessible::Text t) const override;

protected:
    QAccessible::Role ownRole() const override { return QAccessible::StaticText; }
};
