#pragma once

#include <QAccessibleObject>


// The program as assistive technology sees it: named by the application's title, with its
// forms as windows. The application window, which only stands for the program on the
// taskbar, is left out.
class AccessibleApplication : public QAccessibleApplication
{
public:
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    QList<QAccessibleInterface *> windows() const;
};
