#include "ButtonKeys.h"

#include "EventDispatch.h"
#include "TSpeedButton.h"

#include <QKeyEvent>

#include <utility>

bool ButtonKeys::pressesFocused(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Space || pressesDefault(event);
}

bool ButtonKeys::pressesDefault(const QKeyEvent &event)
{
    const bool plain = (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return plain && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter);
}

bool ButtonKeys::keyDown(const QKeyEvent &event, TSpeedButton *button)
{
    if (m_button)
        return event.key() == m_key;
    if (event.isAutoRepeat())
        return false;
    m_button = button;
    m_key = event.key();
    dispatchEvent([button] { button->press(); });
    return true;
}

bool ButtonKeys::keyUp(const QKeyEvent &event)
{
    if (!m_button || event.key() != m_key)
        return false;
    if (event.isAutoRepeat())
        return true;
    TSpeedButton *button = std::exchange(m_button, nullptr);
    dispatchEvent([button] { button->release(true); });
    return true;
}

void ButtonKeys::cancel()
{
    if (TSpeedButton *button = std::exchange(m_button, nullptr))
        dispatchEvent([button] { button->release(false); });
}

void ButtonKeys::forget(const TControl *control)
{
    if (m_button && control == m_button)
        m_button = nullptr;
}
