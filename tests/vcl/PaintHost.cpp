#include "PaintHost.h"

#include "TGraphicControl.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>

PaintHost::PaintHost(int width, int height)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(width, height);
    setColor(clRed);
}

void PaintHost::add(TGraphicControl &control)
{
    InsertControl(&control);
}

void PaintHost::flushPaints()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void PaintHost::paintEvent(QPaintEvent *event)
{
    ++m_paintCount;
    QPainter painter(this);
    TGraphicControl::paintChildren(painter, *this, event->region());
}

void PaintHost::colorChanged()
{
    TWinControl::colorChanged();
    update();
}
