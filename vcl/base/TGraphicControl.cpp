#include "TGraphicControl.h"

#include "TWinControl.h"

#include <QRegion>
#include <QWidget>

#include <algorithm>

void TGraphicControl::Invalidate()
{
    if (Parent())
        Parent()->widget()->update(BoundsRect());
}

bool TGraphicControl::isCovered() const
{
    if (!Parent())
        return false;
    const std::vector<TControl *> &controls = Parent()->Controls();
    const auto here = std::find(controls.begin(), controls.end(), this);
    return here != controls.end() && std::any_of(here + 1, controls.end(), [this](const TControl *above) {
        const TGraphicControl *cover = above->asPainted();
        return cover && cover->Visible() && cover->isOpaque() && cover->BoundsRect().contains(BoundsRect());
    });
}

void TGraphicControl::paintChildren(QPainter &painter, TWinControl &parent, const QRegion &region)
{
    painter.fillRect(region.boundingRect(), colorToQColor(parent.Color()));
    for (TControl *control : parent.Controls()) {
        TGraphicControl *graphic = control->asPainted();
        if (!graphic || !graphic->Visible() || !region.intersects(graphic->BoundsRect()) || graphic->isCovered())
            continue;
        painter.save();
        painter.translate(graphic->BoundsRect().topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), graphic->BoundsRect().size()));
        graphic->paint(painter);
        painter.restore();
    }
}

QImage TGraphicControl::newPicture(QSize size, qreal devicePixelRatio)
{
    QImage image(size.expandedTo(QSize(0, 0)) * devicePixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

void TGraphicControl::boundsChanged()
{
    // Both the place it left and the place it took need painting.
    if (Parent())
        Parent()->widget()->update(m_paintedBounds);
    m_paintedBounds = BoundsRect();
    Invalidate();
}

void TGraphicControl::visibleChanged()
{
    Invalidate();
}

void TGraphicControl::colorChanged()
{
    Invalidate();
}

void TGraphicControl::fontChanged()
{
    Invalidate();
}
