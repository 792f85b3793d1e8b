#pragma once

#include "TControl.h"

class QPainter;

// A control without a window: its parent paints it, in creation order, and routes the
// mouse to it.
class TGraphicControl : public TControl
{
public:
    // The painter's origin is the control's top-left corner and it is clipped to the
    // control's rectangle.
    virtual void paint(QPainter &painter) = 0;

    // Asks the parent to repaint the control's rectangle from the event loop.
    void invalidate();

protected:
    void boundsChanged() override;
    void visibleChanged() override;
    void colorChanged() override;
    void fontChanged() override;

private:
    QRect m_paintedBounds;
};
