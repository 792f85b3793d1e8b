#pragma once

#include <Qt>

#include <functional>
#include <vector>

class TControl;
class TGraphicControl;
class TWinControl;

// The order in which Tab moves the focus through a window's controls, and where the focus
// is. The stops are the windowed controls in TabOrder (creation order among equals), then
// the painted controls that the window makes stops, in creation order. A stop takes the
// focus while it is visible and enabled, and a windowed one while it is a tab stop.
// A windowed stop holds Qt's focus on its widget; a painted one has no widget, so the
// window's own widget holds Qt's focus for it.
class FocusOrder
{
public:
    explicit FocusOrder(TWinControl &window);

    // Which painted controls are stops; none unless this is set.
    using PaintedStops = std::function<bool(const TGraphicControl &control)>;
    void setPaintedStops(PaintedStops isStop);

    // Every stop, whether it can take the focus now or not, in Tab order.
    std::vector<TControl *> stops() const;
    // The stop that takes the focus after current (nullptr: none has it), going round;
    // nullptr when no stop can take it.
    TControl *next(TControl *current, bool forward) const;

    // The stop that holds the focus, or nullptr.
    TControl *current() const;
    void focus(TControl *stop, Qt::FocusReason reason);
    // Tab (forward) or Shift+Tab: the focus goes to the next stop that can take it.
    void step(bool forward);
    // Qt asks the window for the next stop: at Tab or Shift+Tab, and also when the widget
    // with the focus is being hidden. Then the focus goes to a windowed stop, as it did
    // before painted controls were stops, and a mouse user never sees a painted control's
    // focus rectangle appear.
    void advance(bool forward);

private:
    bool canTakeFocus(TControl *stop) const;

    TWinControl &m_window;
    PaintedStops m_isPaintedStop;
    TGraphicControl *m_paintedFocus = nullptr;
};
