#include "AccessibleForm.h"

#include "TForm.h"
#include "TGraphicControl.h"

#include <algorithm>

AccessibleForm::AccessibleForm(TForm *form, PaintedFactory createPainted)
    : QAccessibleWidget(form, QAccessible::Window)
    , m_createPainted(createPainted)
{
}

AccessibleForm::~AccessibleForm()
{
    for (const auto &painted : m_paintedIds)
        QAccessible::deleteAccessibleInterface(painted.second);
}

TForm *AccessibleForm::form() const
{
    return static_cast<TForm *>(widget());
}

QString AccessibleForm::text(QAccessible::Text t) const
{
    // The title bar may carry bidirectional embedding marks; the name is the caption.
    if (t == QAccessible::Name && isValid() && form()->accessibleName().isEmpty())
        return form()->Caption();
    return QAccessibleWidget::text(t);
}

int AccessibleForm::childCount() const
{
    return int(children().size());
}

QAccessibleInterface *AccessibleForm::child(int index) const
{
    const std::vector<QAccessibleInterface *> list = children();
    return index >= 0 && index < int(list.size()) ? list[index] : nullptr;
}

int AccessibleForm::indexOfChild(const QAccessibleInterface *child) const
{
    const std::vector<QAccessibleInterface *> list = children();
    const auto found = std::find(list.begin(), list.end(), child);
    return found == list.end() ? -1 : int(found - list.begin());
}

QAccessibleInterface *AccessibleForm::childAt(int x, int y) const
{
    if (!isValid())
        return nullptr;
    const QPoint pos = form()->mapFromGlobal(QPoint(x, y));
    if (!form()->rect().contains(pos))
        return nullptr;
    // Child widgets lie above everything the form paints.
    if (const QWidget *widget = form()->childAt(pos)) {
        TWinControl *windowed = form()->windowedChildHolding(widget);
        return windowed ? interfaceOf(windowed) : nullptr;
    }
    TControl *control = form()->controlAt(pos);
    return control ? interfaceOf(control) : nullptr;
}

std::vector<QAccessibleInterface *> AccessibleForm::children() const
{
    std::vector<QAccessibleInterface *> list;
    if (!isValid())
        return list;
    for (TControl *control : form()->Controls()) {
        if (QAccessibleInterface *iface = interfaceOf(control))
            list.push_back(iface);
    }
    return list;
}

QAccessibleInterface *AccessibleForm::interfaceOf(TControl *control) const
{
    if (TWinControl *windowed = control->asWindowed())
        return QAccessible::queryAccessibleInterface(windowed->widget());
    TGraphicControl *graphic = control->asPainted();
    return graphic && form()->isShowing(graphic) ? paintedInterface(graphic) : nullptr;
}

QAccessibleInterface *AccessibleForm::paintedInterface(TGraphicControl *control) const
{
    auto found = m_paintedIds.find(control);
    if (found == m_paintedIds.end()) {
        QAccessibleInterface *iface = m_createPainted(const_cast<AccessibleForm *>(this), control);
        found = m_paintedIds.emplace(control, QAccessible::registerAccessibleInterface(iface)).first;
    }
    return QAccessible::accessibleInterface(found->second);
}

QAccessible::State AccessibleForm::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (isValid() && form()->focusedPaintedControl())
        state.focused = false;
    return state;
}

QAccessibleInterface *AccessibleForm::focusChild() const
{
    if (isValid()) {
        if (TGraphicControl *painted = form()->focusedPaintedControl())
            return paintedInterface(painted);
    }
    return QAccessibleWidget::focusChild();
}
