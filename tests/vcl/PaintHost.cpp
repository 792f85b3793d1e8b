#include "PaintHost.h"

#include "TGraphicControl.h"
#include "TSpeedButton.h"

#include <QCoreApplication>
#include <QPainter>

PaintHost::PaintHost(int width, int height)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(width, height);
    setColor(clRed);
}

void PaintHost::add(TGraphicControl &control)
{
    insertControl(&control);
}

void PaintHost::flushPaints()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void PaintHost::paintEvent(QPaintEvent *)
{
    ++m_paintCount;
    QPainter painter(this);
    painter.fillRect(rect(), colorToQColor(Color()));
    for (TControl *control : Controls()) {
        auto *graphic = dynamic_cast<TGraphicControl *>(control);
        if (!graphic || !graphic->Visible())
            continue;
        if (const auto *button = dynamic_cast<const TSpeedButton *>(graphic))
            m_paintedLooks.push_back(button->isDown());
        painter.save();
        painter.translate(graphic->Left(), graphic->Top());
        painter.setClipRect(0, 0, graphic->Width(), graphic->Height());
        graphic->paint(painter);
        painter.restore();
    }
}

void PaintHost::colorChanged()
{
    TWinControl::colorChanged();
    update();
}
