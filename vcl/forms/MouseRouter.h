#pragma once

#include "VclEvents.h"

#include <QPoint>

#include <functional>

class QMouseEvent;
class TControl;

// The platform's mouse rules for the painted controls of a window. A left press takes the
// capture for the control under the pointer (the window itself where there is none), every
// message goes to the capture control while there is one and otherwise to the topmost
// visible control under the pointer, and a left release frees it. The second press of a
// double click is a press with the double-click mark. Messages for the window itself go
// nowhere: it has no handlers of its own for them.
class MouseRouter
{
public:
    // The topmost visible painted control at a client position, nullptr where there is none.
    using HitTest = std::function<TControl *(const QPoint &pos)>;

    MouseRouter(TControl &window, HitTest controlAt);

    void pressed(const QMouseEvent &event, bool doubleClick);
    void moved(const QMouseEvent &event);
    void released(const QMouseEvent &event);
    // The platform's cancel mode, when the window loses activation or the grab while the
    // capture is held: the capture control gets a left release at (-1, -1).
    void cancelMode();

    // A painted control, the window itself (a left press elsewhere on it), or nullptr.
    TControl *captureControl() const { return m_capture; }
    // The control is going away: it holds the capture no more.
    void forget(const TControl *control);

private:
    void deliver(TControl *target, const QPoint &pos, const std::function<void(TControl &, int, int)> &message);

    TControl &m_window;
    HitTest m_controlAt;
    TControl *m_capture = nullptr;
};
