#include "TGraphicControl.h"

#include "TWinControl.h"

#include <QRegion>
#include <QWidget>

#include <algorithm>

void TGraphicControl::invalidate()
{
    if (Parent())
        Parent()->widget()->update(BoundsRect());
}

namespace {

TGraphicControl *visibleGraphic(TControl *control)
{
    auto *graphic = dynamic_cast<TGraphicControl *>(control);
    return graphic && graphic->Visible() ? graphic : nullptr;
}

} // namespace

void TGraphicControl::paintChildren(QPainter &painter, TWinControl &parent, const QRegion &region)
{
    painter.fillRect(region.boundingRect(), colorToQColor(parent.Color()));
    const std::vector<TControl *> &controls = parent.Controls();
    for (auto control = controls.begin(); control != controls.end(); ++control) {
        TGraphicControl *graphic = visibleGraphic(*control);
        if (!graphic || !region.intersects(graphic->BoundsRect()))
            continue;
        const bool covered = std::any_of(control + 1, controls.end(), [graphic](TControl *above) {
            const TGraphicControl *cover = visibleGraphic(above);
            return cover && cover->isOpaque() && cover->BoundsRect().contains(graphic->BoundsRect());
        });
        if (covered)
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
