#include "AccessibleFactory.h"

#include "AccessibleApplication.h"
#include "AccessibleForm.h"
#include "AccessibleRadioButton.h"
#include "TForm.h"
#include "TRadioButton.h"

#include <QCoreApplication>

void AccessibleFactory::install()
{
    QAccessible::installFactory(create);
}

QAccessibleInterface *AccessibleFactory::create(const QString &, QObject *object)
{
    // Our classes carry no meta-object of their own, so Qt asks by the Qt base class's
    // name; the object's own type decides.
    if (object == qApp)
        return new AccessibleApplication;
    if (auto *form = dynamic_cast<TForm *>(object))
        return new AccessibleForm(form);
    if (auto *radioButton = dynamic_cast<TRadioButton *>(object))
        return new AccessibleRadioButton(radioButton);
    return nullptr;
}
