#pragma once

#include "TWinControl.h"

#include <QWidget>

class TGraphicControl;

// A stand-in for a form: a widget that paints its painted children as a form does. It
// counts its paint events.
class PaintHost : public QWidget, public TWinControl
{
public:
    explicit PaintHost(int width = 200, int height = 200);

    QWidget *widget() override { return this; }

    // Adds a painted child; the caller keeps it alive while the host is.
    void add(TGraphicControl &control);

    int paintCount() const { return m_paintCount; }

    // Delivers the repaints asked for so far, now.
    static void flushPaints();

protected:
    void paintEvent(QPaintEvent *event) override;
    void colorChanged() override;

private:
    int m_paintCount = 0;
};
