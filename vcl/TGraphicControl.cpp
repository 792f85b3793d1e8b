#include "TGraphicControl.h"

#include "TWinControl.h"

#include <QWidget>

void TGraphicControl::invalidate()
{
    if (Parent())
        Parent()->widget()->update(BoundsRect());
}

void TGraphicControl::boundsChanged()
{
    // Both the place it left and the place it took need painting.
    if (Parent())
        Parent()->widget()->update(m_paintedBounds);
    m_paintedBounds = BoundsRect();
    invalidate();
}

void TGraphicControl::visibleChanged()
{
    invalidate();
}

void TGraphicControl::colorChanged()
{
    invalidate();
}

void TGraphicControl::fontChanged()
{
    invalidate();
}
