#pragma once

#include <QAccessibleWidget>

#include <unordered_map>
#include <vector>

class TControl;
class TForm;
class TGraphicControl;

// A form as assistive technology sees it: a window whose children are its controls in
// creation order, the child widgets through their own interfaces and the painted
// controls, which have no widget, through the interfaces that the factory given makes for
// them. A painted control is listed only while it shows: visible, and not lying wholly
// under a visible opaque painted control created after it.
class AccessibleForm : public QAccessibleWidget
{
public:
    // Makes the interface of one of the form's painted controls, with the form's as parent.
    using PaintedFactory = QAccessibleInterface *(*)(QAccessibleInterface *formInterface, TGraphicControl *control);
    AccessibleForm(TForm *form, PaintedFactory createPainted);
    ~AccessibleForm() override;

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    // While a painted control holds the focus, it is the one focused, not the form.
    QAccessible::State state() const override;
    QAccessibleInterface *focusChild() const override;

    TForm *form() const;
    QAccessibleInterface *paintedInterface(TGraphicControl *control) const;

private:
    std::vector<QAccessibleInterface *> children() const;
    QAccessibleInterface *interfaceOf(TControl *control) const;

    PaintedFactory m_createPainted;
    // Registered with Qt, which owns them; deleted with the form's interface.
    mutable std::unordered_map<const TGraphicControl *, QAccessible::Id> m_paintedIds;
};
