#include "AccessibleStaticText.h"

#include "TGraphicControl.h"

QString AccessibleStaticText::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return AccessiblePaintedControl::text(t);
    const TGraphicControl *label = control();
    return label ? label->shownText().value_or(QString()).trimmed() : QString();
}
