#include "TGraphicControl.h"

#include "TWinControl.h"

#include <QWidget>

#include <algorithm>

void TGraphicControl::invalidate()
{
    if (Parent())
        Parent()->widget()->update(BoundsRect());
}

void TGraphicControl::redrawPicture(qreal devicePixelRatio)
{
    m_picture = QImage(QSize(std::max(Width(), 0), std::max(Height(), 0)) * devicePixelRatio, QImage::Format_RGB32);
    m_picture.setDevicePixelRatio(devicePixelRatio);
    if (m_picture.isNull())
        return;
    QPainter picture(&m_picture);
    drawOn(picture);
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
