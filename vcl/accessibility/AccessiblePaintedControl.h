#pragma once

#include <QAccessibleInterface>

class TForm;
class TGraphicControl;

// A painted control as assistive technology sees it: a child of its form's interface, with
// no children of its own, named by its AccessibleName, where the form paints it, invisible
// while it does not show. A control that is no push button, progress bar or static text is
// a graphic; those kinds have interfaces of their own, derived from this one.
class AccessiblePaintedControl : public QAccessibleInterface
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
    // NoRole once the form no longer holds the control.
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

protected:
    virtual QAccessible::Role ownRole() const { return QAccessible::Graphic; }
    // The control while the form holds it, nullptr once it may be gone: a control the form
    // no longer holds is not looked at.
    TGraphicControl *control() const;
    // The form, while it lives.
    TForm *form() const;

private:
    QAccessibleInterface *m_formInterface;
    TGraphicControl *m_control;
};
