#pragma once

class QAccessibleEvent;
class QAccessibleInterface;
class QObject;
class QString;
class TGraphicControl;

// Makes the interfaces that assistive technology sees for the application, our forms and
// options, in front of Qt's own: a form lists its painted controls beside its child
// widgets, each with the interface of its kind, which the control says. Installed before Qt is first asked for the application's interface. Qt says
// that a form has the focus when its painted control does: that control is told instead;
// and a text box's cursor moves are told only while it has the focus.
class AccessibleFactory
{
public:
    // Safe to call more than once: Qt keeps a factory only once.
    static void install();

private:
    static QAccessibleInterface *create(const QString &className, QObject *object);
    static QAccessibleInterface *createPainted(QAccessibleInterface *formInterface, TGraphicControl *control);
    static void relayUpdate(QAccessibleEvent *event);
};
