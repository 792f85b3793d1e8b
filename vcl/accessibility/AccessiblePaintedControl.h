#pragma once

#include <QAccessibleInterface>

class TForm;
class TGraphicControl;

// A painted control as assistive technology sees it. A face is a push button with its
// name, its hint as description and the action Press, a press and release of the left
// button; a gauge a read-only progress bar with its name, value and percentage; a label
// static text.
class AccessiblePaintedControl : public QAccessibleInterface,
                                 public QAccessibleValueInterface,
                                 public QAccessibleActionInterface
{
public:
    // The form's interface outlives this one: it deletes it.
    AccessiblePaintedControl(QAccessibleInterface *formInterface, TGraphicControl *control);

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

    // A gauge's value, counted from its minimum; read only. Qt's bridge would step any
    // value by a tenth of its range and report success, unless no minimum is given: so
    // none is, and the minimum reads as 0.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // A face's Press.
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    // The control as that class, while it belongs to the form.
    template<class ControlClass>
    const ControlClass *as() const;
    // The form, while it lives.
    TForm *form() const;

    QAccessibleInterface *m_formInterface;
    TGraphicControl *m_control;
};
