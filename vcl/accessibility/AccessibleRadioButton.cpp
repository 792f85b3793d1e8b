#include "AccessibleRadioButton.h"

#include "TRadioButton.h"

namespace {

// A caption as the button shows it: "&" marks the next character and "&&" is a "&".
QString withoutAccelerator(const QString &caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

} // namespace

AccessibleRadioButton::AccessibleRadioButton(TRadioButton *radioButton)
    : QAccessibleWidget(radioButton, QAccessible::RadioButton)
{
}

TRadioButton *AccessibleRadioButton::radioButton() const
{
    return static_cast<TRadioButton *>(widget());
}

QString AccessibleRadioButton::text(QAccessible::Text t) const
{
    // The shown text may carry bidirectional embedding marks; the name is the caption.
    if (t == QAccessible::Name && isValid() && radioButton()->accessibleName().isEmpty())
        return withoutAccelerator(radioButton()->Caption());
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleRadioButton::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = isValid() && radioButton()->Checked();
    return state;
}

QStringList AccessibleRadioButton::actionNames() const
{
    QStringList names;
    if (isValid() && radioButton()->isVisible() && radioButton()->isEnabled())
        names << toggleAction();
    return names << QAccessibleWidget::actionNames();
}

void AccessibleRadioButton::doAction(const QString &actionName)
{
    if (actionName != toggleAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (!actionNames().contains(actionName))
        return;
    // As a click with the mouse: the option takes the focus and becomes the checked one.
    radioButton()->setFocus(Qt::MouseFocusReason);
    radioButton()->click();
}
