#pragma once

#include "WindowControls.h"

#include <string>

// The engine's only way to the window: a fixed list of operations, each acting at once.
// Any of them may throw; the engine then leaves the rest of its step undone.
class WindowOperations
{
public:
    virtual ~WindowOperations() = default;

    // The memo's whole content becomes this one line (UTF-8).
    virtual void setText(MemoId memo, const std::string &text) = 0;
    virtual void setCaption(OptionId option, const std::string &caption) = 0;
    // Showing a visible control or hiding a hidden one changes nothing.
    virtual void show(ShowableId control) = 0;
    virtual void hide(ShowableId control) = 0;
    virtual bool isChecked(OptionId option) = 0;
    virtual void clearChecked(OptionId option) = 0;
    virtual void setGaugeProgress(int progress) = 0;
    // Enables Timer1, then Timer2.
    virtual void startFlicker() = 0;
    // Destroys Timer1, then Timer2, then makes the window maroon.
    virtual void stopFlickerForGood() = 0;
};
