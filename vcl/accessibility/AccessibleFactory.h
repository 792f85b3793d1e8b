#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// Makes the interfaces that assistive technology sees for the application, our forms and
// options, in front of Qt's own: a form lists its painted controls beside its child
// widgets. Installed before Qt is first asked for the application's interface.
class AccessibleFactory
{
public:
    // Safe to call more than once: Qt keeps a factory only once.
    static void install();

private:
    static QAccessibleInterface *create(const QString &className, QObject *object);
};
