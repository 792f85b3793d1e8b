/*
 * Translates Qt mouse events into MouseDown, MouseMove and MouseUp calls on painted controls.
 * pressed, moved and released choose a target, which is the capture control if there is one and
 * otherwise what the hit test finds, and hand it to deliver, which converts the position to the
 * control's own coordinates. m_capture is set by a left press and cleared by a left release,
 * cancelMode or forget.
 */
#include "MouseRouter.h"

#include "EventDispatch.h"
#include "TControl.h"

#include <QMouseEvent>

#include <optional>
#include <utility>

namespace {

// Buttons beyond these three give nullopt, on which pressed and released do nothing, leaving the
// capture as it is.
std::optional<TMouseButton> mouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return TMouseButton::mbLeft;
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return std::nullopt;
    }
}

TShiftState shiftState(const QMouseEvent &event)
{
    TShiftState shift = 0;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    // buttons() is the state after the event: a left press has ssLeft set, and the left release
    // that follows does not.
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

QPoint clientPos(const QMouseEvent &event)
{
    return event.position().toPoint();
}

} // namespace

MouseRouter::MouseRouter(TControl &window, HitTest controlAt)
    : m_window(window)
    , m_controlAt(std::move(controlAt))
{
}

void MouseRouter::pressed(const QMouseEvent &event, bool doubleClick)
{
    const std::optional<TMouseButton> button = mouseButton(event.button());
    if (!button)
        return;
    const QPoint pos = clientPos(event);
    TControl *target = m_capture;
    if (!target) {
        target = m_controlAt(pos);
        // The window itself takes the capture here, so dragging from an empty spot across a
        // control sends that control no moves.
        if (!target)
            target = &m_window;
        if (*button == TMouseButton::mbLeft)
            m_capture = target;
    }
    const TShiftState shift = shiftState(event) | (doubleClick ? TShiftState(ssDouble) : TShiftState(0));
    deliver(target, pos, [&](TControl &control, int x, int y) { control.MouseDown(*button, shift, x, y); });
}

void MouseRouter::moved(const QMouseEvent &event)
{
    const QPoint pos = clientPos(event);
    TControl *target = m_capture ? m_capture : m_controlAt(pos);
    const TShiftState shift = shiftState(event);
    deliver(target, pos, [&](TControl &control, int x, int y) { control.MouseMove(shift, x, y); });
}

void MouseRouter::released(const QMouseEvent &event)
{
    const std::optional<TMouseButton> button = mouseButton(event.button());
    if (!button)
        return;
    const QPoint pos = clientPos(event);
    TControl *target = m_capture ? m_capture : m_controlAt(pos);
    // The target is chosen before this, so the control that got the press also gets the release
    // when the pointer has left it. The capture is gone before the handler runs, and the release
    // of another button keeps it.
    if (*button == TMouseButton::mbLeft)
        m_capture = nullptr;
    const TShiftState shift = shiftState(event);
    deliver(target, pos, [&](TControl &control, int x, int y) { control.MouseUp(*button, shift, x, y); });
}

void MouseRouter::cancelMode()
{
    // The capture is cleared first, so a handler that leads back here finds none and no second
    // release is sent.
    TControl *capture = std::exchange(m_capture, nullptr);
    if (!capture || capture == &m_window)
        return;
    // (-1, -1) lies outside the control, so the release counts as one away from it.
    dispatchEvent([capture] { capture->MouseUp(TMouseButton::mbLeft, 0, -1, -1); });
}

void MouseRouter::forget(const TControl *control)
{
    if (m_capture == control)
        m_capture = nullptr;
}

void MouseRouter::deliver(TControl *target, const QPoint &pos, const std::function<void(TControl &, int, int)> &message)
{
    if (!target || target == &m_window)
        return;
    // With a control at (100, 40), a pointer at (110, 45) becomes (10, 5). Under capture the
    // result may be negative or beyond the control's size.
    const QPoint local = pos - target->BoundsRect().topLeft();
    // The lambda refers to local variables, so it must have run by the time dispatchEvent returns.
    dispatchEvent([&] { message(*target, local.x(), local.y()); });
}
