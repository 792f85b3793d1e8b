/*
 * Registers the event's type number with Qt once, at first use.
 */
#include "FormPropertiesReadEvent.h"

QEvent::Type FormPropertiesReadEvent::eventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}
