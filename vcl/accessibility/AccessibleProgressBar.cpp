#include "AccessibleProgressBar.h"

#include "TGraphicControl.h"

namespace {

std::optional<ValueRange> rangeOf(const TGraphicControl *control)
{
    return control ? control->valueRange() : std::nullopt;
}

} // namespace

QString AccessibleProgressBar::text(QAccessible::Text t) const
{
    if (t != QAccessible::Value)
        return AccessiblePaintedControl::text(t);
    const TGraphicControl *bar = control();
    return bar ? bar->shownText().value_or(QString()) : QString();
}

QAccessible::State AccessibleProgressBar::state() const
{
    QAccessible::State state = AccessiblePaintedControl::state();
    state.readOnly = control() != nullptr;
    return state;
}

void *AccessibleProgressBar::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface && control())
        return static_cast<QAccessibleValueInterface *>(this);
    return AccessiblePaintedControl::interface_cast(type);
}

QVariant AccessibleProgressBar::currentValue() const
{
    const std::optional<ValueRange> range = rangeOf(control());
    return range ? QVariant(range->position - range->minimum) : QVariant();
}

void AccessibleProgressBar::setCurrentValue(const QVariant &)
{
    // Only the program sets what the bar shows.
}

QVariant AccessibleProgressBar::maximumValue() const
{
    const std::optional<ValueRange> range = rangeOf(control());
    return range ? QVariant(range->maximum - range->minimum) : QVariant();
}

QVariant AccessibleProgressBar::minimumValue() const
{
    return {};
}

QVariant AccessibleProgressBar::minimumStepSize() const
{
    return 0;
}
