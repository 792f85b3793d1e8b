#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// Makes the interfaces that assistive technology sees for our forms and options, in
// front of Qt's own: a form lists its painted controls beside its child widgets.
class AccessibleFactory
{
public:
    // Safe to call more than once: Qt keeps a factory only once.
    static void install();

private:
    static QAccessibleInterface *create(const QString &className, QObject *object);
};
