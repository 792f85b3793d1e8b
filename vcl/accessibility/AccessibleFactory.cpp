#include "AccessibleFactory.h"

#include "AccessibleApplication.h"
#include "AccessibleButton.h"
#include "AccessibleForm.h"
#include "AccessibleMemo.h"
#include "AccessibleProgressBar.h"
#include "AccessibleRadioButton.h"
#include "AccessibleStaticText.h"
#include "TForm.h"
#include "TGraphicControl.h"
#include "TMemo.h"
#include "TRadioButton.h"

#include <QCoreApplication>
#include <QWidget>

void AccessibleFactory::install()
{
    QAccessible::installFactory(create);
    QAccessible::installUpdateHandler(relayUpdate);
}

void AccessibleFactory::relayUpdate(QAccessibleEvent *event)
{
    // A text box whose text is set moves its cursor, focused or not. Told of that move in
    // a box without the focus, a screen reader takes the box for the focus, and then says
    // nothing when it does take the focus.
    if (event->type() == QAccessible::TextCaretMoved) {
        if (auto *widget = qobject_cast<QWidget *>(event->object()); widget && !widget->hasFocus())
            return;
    }
    QAccessibleInterface *focused = nullptr;
    if (event->type() == QAccessible::Focus) {
        if (auto *form = dynamic_cast<TForm *>(event->object()); form && form->focusedPaintedControl()) {
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(form))
                focused = iface->focusChild();
        }
    }
    // The handler stands in front of the platform's bridge: with it out of the way, the
    // event goes on to the bridge.
    QAccessible::installUpdateHandler(nullptr);
    if (focused) {
        QAccessibleEvent instead(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&instead);
    } else {
        QAccessible::updateAccessibility(event);
    }
    QAccessible::installUpdateHandler(relayUpdate);
}

QAccessibleInterface *AccessibleFactory::create(const QString &, QObject *object)
{
    // Our classes carry no meta-object of their own, so Qt asks by the Qt base class's
    // name; the object's own type decides.
    if (object == qApp)
        return new AccessibleApplication;
    if (auto *form = dynamic_cast<TForm *>(object))
        return new AccessibleForm(form, createPainted);
    if (auto *memo = dynamic_cast<TMemo *>(object))
        return new AccessibleMemo(memo);
    if (auto *radioButton = dynamic_cast<TRadioButton *>(object))
        return new AccessibleRadioButton(radioButton);
    return nullptr;
}

QAccessibleInterface *AccessibleFactory::createPainted(QAccessibleInterface *formInterface, TGraphicControl *control)
{
    // Painted controls are no QObjects: what the control says it is decides.
    if (control->isPressable())
        return new AccessibleButton(formInterface, control);
    if (control->valueRange())
        return new AccessibleProgressBar(formInterface, control);
    if (control->shownText())
        return new AccessibleStaticText(formInterface, control);
    return new AccessiblePaintedControl(formInterface, control);
}
