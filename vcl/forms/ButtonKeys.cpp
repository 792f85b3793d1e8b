#include "ButtonKeys.h"

#include "EventDispatch.h"
#include "FocusOrder.h"
#include "MouseRouter.h"
#include "TGraphicControl.h"
#include "TWinControl.h"

#include <QKeyEvent>

#include <utility>

ButtonKeys::ButtonKeys(TWinControl &window, FocusOrder &focusOrder, const MouseRouter &mouse, IsShowing isShowing)
    : m_window(window)
    , m_focusOrder(focusOrder)
    , m_mouse(mouse)
    , m_isShowing(std::move(isShowing))
{
}

bool ButtonKeys::pressesFocused(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Space || pressesDefault(event);
}

bool ButtonKeys::pressesDefault(const QKeyEvent &event)
{
    const bool plain = (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return plain && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter);
}

bool ButtonKeys::keyDown(const QKeyEvent &event, TGraphicControl *focused)
{
    return focused && focused->isPressable() && pressesFocused(event) && !m_mouse.captureControl() && press(event, focused);
}

bool ButtonKeys::windowedKeyDown(const QKeyEvent &event, const TWinControl &control)
{
    if (control.WantReturns())
        return false;
    // Instead of reaching the control, as the default button of a dialog does.
    TGraphicControl *button = defaultButton();
    if (!button || !pressesDefault(event) || event.isAutoRepeat() || m_mouse.captureControl() || isHolding())
        return false;
    m_focusOrder.focus(button, Qt::OtherFocusReason);
    return press(event, button);
}

bool ButtonKeys::press(const QKeyEvent &event, TGraphicControl *button)
{
    if (m_button)
        return event.key() == m_key;
    if (event.isAutoRepeat())
        return false;
    m_button = button;
    m_key = event.key();
    const bool shown = button->Visible();
    dispatchEvent([button] { button->press(); });
    m_hiddenByPress = shown && !button->Visible();
    return true;
}

bool ButtonKeys::keyUp(const QKeyEvent &event)
{
    if (!m_button || event.key() != m_key)
        return false;
    if (event.isAutoRepeat())
        return true;
    TGraphicControl *button = std::exchange(m_button, nullptr);
    dispatchEvent([button] { button->release(); });
    return true;
}

void ButtonKeys::cancel()
{
    TGraphicControl *button = std::exchange(m_button, nullptr);
    if (!button)
        return;
    button->abandon();
    // Nothing was answered, and nothing is lost: what the press hid comes back.
    if (m_hiddenByPress)
        button->setVisible(true);
}

void ButtonKeys::forget(const TControl *control)
{
    if (m_button && control == m_button)
        m_button = nullptr;
}

TGraphicControl *ButtonKeys::defaultButton() const
{
    const std::vector<TControl *> &controls = m_window.Controls();
    for (auto control = controls.rbegin(); control != controls.rend(); ++control) {
        TGraphicControl *button = (*control)->asPainted();
        if (button && button->isPressable() && button->Default && m_isShowing(*button))
            return button;
    }
    return nullptr;
}
