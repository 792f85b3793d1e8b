#pragma once

#include <functional>

class FocusOrder;
class MouseRouter;
class QKeyEvent;
class TControl;
class TGraphicControl;
class TWinControl;

// A window's pressable painted controls pressed from the keyboard: as a key goes down the
// control gets a left press at its centre, and as the same key comes up the release. Space,
// Return and Enter press the focused one; as in a dialog, Return and Enter in a windowed
// control that does not take them itself press the window's default button, the topmost
// pressable control marked Default that shows. The repeats of a held key, other keys while
// one holds a button, and keys while the mouse holds the capture do nothing.
class ButtonKeys
{
public:
    // Whether a painted control of the window is on screen.
    using IsShowing = std::function<bool(const TGraphicControl &control)>;
    ButtonKeys(TWinControl &window, FocusOrder &focusOrder, const MouseRouter &mouse, IsShowing isShowing);

    // A key went down in the window's own widget, where the painted control focused has
    // the focus (nullptr: none has). Whether the key was taken: it presses the focused
    // button, or repeats the held key.
    bool keyDown(const QKeyEvent &event, TGraphicControl *focused);
    // A key went down in a windowed control. Whether the key was taken: it presses the
    // default button, which takes the focus; the key's release then comes to it.
    bool windowedKeyDown(const QKeyEvent &event, const TWinControl &control);
    // Whether the key was taken: it releases the button it pressed.
    bool keyUp(const QKeyEvent &event);
    // The focus or the activation went while a key held a button: its press ends without a
    // release, as a push button's does, and the button shows again if the press hid it.
    void cancel();
    // The control is going away: no key holds it any more.
    void forget(const TControl *control);

private:
    static bool pressesFocused(const QKeyEvent &event);
    static bool pressesDefault(const QKeyEvent &event);
    bool isHolding() const { return m_button != nullptr; }
    // nullptr when none shows.
    TGraphicControl *defaultButton() const;
    bool press(const QKeyEvent &event, TGraphicControl *button);

    TWinControl &m_window;
    FocusOrder &m_focusOrder;
    const MouseRouter &m_mouse;
    IsShowing m_isShowing;
    TGraphicControl *m_button = nullptr;
    int m_key = 0;
    bool m_hiddenByPress = false;
};
