#pragma once

#include "TWinControl.h"

#include <QWidget>

#include <vector>

class TGraphicControl;

// A stand-in for a form: a widget that paints its painted children in creation order,
// each clipped to its own rectangle, over its own colour. It counts its paint events and
// remembers, for each painting of a child, whether that child was drawn pressed.
class PaintHost : public QWidget, public TWinControl
{
public:
    explicit PaintHost(int width = 200, int height = 200);

    QWidget *widget() override { return this; }

    // Adds a painted child; the caller keeps it alive while the host is.
    void add(TGraphicControl &control);

    int paintCount() const { return m_paintCount; }
    // One entry per painted TSpeedButton, in painting order: true when drawn down.
    const std::vector<bool> &paintedLooks() const { return m_paintedLooks; }

    // Delivers the repaints asked for so far, now.
    static void flushPaints();

protected:
    void paintEvent(QPaintEvent *event) override;
    void colorChanged() override;

private:
    int m_paintCount = 0;
    std::vector<bool> m_paintedLooks;
};
