#pragma once

class QKeyEvent;
class TControl;
class TSpeedButton;

// Painted push buttons pressed from the keyboard: as a key goes down the button gets a
// left press at its centre, and as the same key comes up the release. The repeats of a
// held key, and other keys while one holds a button, do nothing.
class ButtonKeys
{
public:
    // Space, Return and Enter press the focused button; Return and Enter alone also the
    // window's default button from a windowed control.
    static bool pressesFocused(const QKeyEvent &event);
    static bool pressesDefault(const QKeyEvent &event);

    // Whether the key was taken: it presses the button, or repeats the held key.
    bool keyDown(const QKeyEvent &event, TSpeedButton *button);
    // Whether the key was taken: it releases the button it pressed.
    bool keyUp(const QKeyEvent &event);
    // The focus or the activation went while a key held a button: it gets a release away
    // from it, as the mouse's cancel mode gives one.
    void cancel();
    // The control is going away: no key holds it any more.
    void forget(const TControl *control);

    bool isHolding() const { return m_button != nullptr; }

private:
    TSpeedButton *m_button = nullptr;
    int m_key = 0;
};
