#pragma once

#include <functional>
#include <variant>

class TObject;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64, // the second press of a double click
};
using TShiftState = unsigned;

using TNotifyEvent = std::function<void(TObject *Sender)>;
using TMouseEvent = std::function<void(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// A handler found by name in a form's method table.
using TMethod = std::variant<TNotifyEvent, TMouseEvent>;

// Stores method in event when it has the event's signature; returns whether it did.
template<class Event>
bool assignMethod(Event &event, const TMethod &method)
{
    const Event *handler = std::get_if<Event>(&method);
    if (handler)
        event = *handler;
    return handler != nullptr;
}
