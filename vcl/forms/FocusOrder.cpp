#include "FocusOrder.h"

#include "TGraphicControl.h"
#include "TWinControl.h"

#include <QWidget>

#include <algorithm>
#include <utility>

FocusOrder::FocusOrder(TWinControl &window)
    : m_window(window)
{
}

void FocusOrder::setPaintedStops(PaintedStops isStop)
{
    m_isPaintedStop = std::move(isStop);
}

std::vector<TControl *> FocusOrder::stops() const
{
    std::vector<TControl *> windowed;
    std::vector<TControl *> painted;
    for (TControl *control : m_window.Controls()) {
        if (control->asWindowed())
            windowed.push_back(control);
        else if (const TGraphicControl *graphic = control->asPainted(); graphic && m_isPaintedStop && m_isPaintedStop(*graphic))
            painted.push_back(control);
    }
    std::stable_sort(windowed.begin(), windowed.end(), [](const TControl *a, const TControl *b) {
        return a->asWindowed()->TabOrder < b->asWindowed()->TabOrder;
    });
    windowed.insert(windowed.end(), painted.begin(), painted.end());
    return windowed;
}

bool FocusOrder::canTakeFocus(TControl *stop) const
{
    if (!stop->Visible())
        return false;
    if (TWinControl *windowed = stop->asWindowed())
        return windowed->widget()->isEnabled() && windowed->TabStop;
    return m_window.widget()->isEnabled();
}

TControl *FocusOrder::next(TControl *current, bool forward) const
{
    const std::vector<TControl *> list = stops();
    const int count = int(list.size());
    const auto found = std::find(list.begin(), list.end(), current);
    const int start = found != list.end() ? int(found - list.begin()) : (forward ? -1 : count);
    for (int step = 1; step <= count; ++step) {
        const int index = ((start + (forward ? step : -step)) % count + count) % count;
        if (canTakeFocus(list[index]))
            return list[index];
    }
    return nullptr;
}

TControl *FocusOrder::current() const
{
    QWidget *window = m_window.widget();
    const QWidget *focused = window->focusWidget();
    if (!focused)
        return nullptr;
    if (focused == window) {
        const std::vector<TControl *> &controls = m_window.Controls();
        const bool held = std::find(controls.begin(), controls.end(), m_paintedFocus) != controls.end();
        return held ? m_paintedFocus : nullptr;
    }
    return m_window.windowedChildHolding(focused);
}

void FocusOrder::focus(TControl *stop, Qt::FocusReason reason)
{
    if (TWinControl *windowed = stop->asWindowed()) {
        m_paintedFocus = nullptr;
        windowed->widget()->setFocus(reason);
    } else if (TGraphicControl *painted = stop->asPainted()) {
        // The window repaints the focus rectangle where it was and where it goes.
        if (m_paintedFocus && m_paintedFocus != painted)
            m_window.widget()->update(m_paintedFocus->BoundsRect());
        m_paintedFocus = painted;
        m_window.widget()->setFocus(reason);
        m_window.widget()->update(painted->BoundsRect());
    }
}

void FocusOrder::step(bool forward)
{
    if (TControl *target = next(current(), forward))
        focus(target, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void FocusOrder::advance(bool forward)
{
    const QWidget *focused = m_window.widget()->focusWidget();
    if (!focused || focused == m_window.widget() || focused->isVisible()) {
        step(forward);
        return;
    }
    TControl *target = next(current(), forward);
    for (std::size_t i = 0; target && target->asPainted() && i < m_window.Controls().size(); ++i)
        target = next(target, forward);
    if (target && !target->asPainted())
        focus(target, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}
