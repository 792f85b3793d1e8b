#include "AccessibleApplication.h"

#include "TApplication.h"

#include <QWidget>

QString AccessibleApplication::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && Application)
        return Application->Title();
    return QAccessibleApplication::text(t);
}

QList<QAccessibleInterface *> AccessibleApplication::windows() const
{
    QList<QAccessibleInterface *> list;
    const QObject *applicationWindow = Application ? Application->applicationWindow() : nullptr;
    for (int i = 0; i < QAccessibleApplication::childCount(); ++i) {
        QAccessibleInterface *window = QAccessibleApplication::child(i);
        if (window && window->object() != applicationWindow)
            list.append(window);
    }
    return list;
}

int AccessibleApplication::childCount() const
{
    return int(windows().size());
}

QAccessibleInterface *AccessibleApplication::child(int index) const
{
    const QList<QAccessibleInterface *> list = windows();
    return index >= 0 && index < list.size() ? list[index] : nullptr;
}

int AccessibleApplication::indexOfChild(const QAccessibleInterface *child) const
{
    return int(windows().indexOf(child));
}
