#pragma once

#include <QAccessibleInterface>

class AccessibleForm;
class TGraphicControl;

// A painted control as assistive technology sees it. A face is a push button named by
// its hint, a gauge a progress bar with its value and percentage, a label static text.
// It offers no action: the faces are worked with the mouse only.
class AccessiblePaintedControl : public QAccessibleInterface, public QAccessibleValueInterface
{
public:
    // The form's interface outlives this one: it deletes it.
    AccessiblePaintedControl(const AccessibleForm *form, TGraphicControl *control);

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // A gauge's value; read only.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    // The control as that class, while it belongs to the form.
    template<class ControlClass>
    const ControlClass *as() const;

    const AccessibleForm *m_form;
    TGraphicControl *m_control;
};
