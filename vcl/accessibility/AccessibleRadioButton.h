#pragma once

#include <QAccessibleWidget>

class TRadioButton;

// An answer option as assistive technology sees it: named by its caption as shown, with
// its checked state, and the toggle action that a click on it would be.
class AccessibleRadioButton : public QAccessibleWidget
{
public:
    explicit AccessibleRadioButton(TRadioButton *radioButton);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    TRadioButton *radioButton() const;
};
