#pragma once

#include "PictureCache.h"
#include "TGraphicControl.h"

#include <QImage>
#include <QPalette>
#include <QPoint>
#include <QSize>

// A picture push button without a window. One picture for every look, no caption, no
// group: it never stays down. A left press tracks the pointer; the release clicks it
// when the pointer is still on it.
class TSpeedButton : public TGraphicControl
{
public:
    const QImage &Glyph() const { return m_glyph; }
    void setGlyph(const QImage &glyph);

    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);

    // The look: pushed in while a left press holds it with the pointer on it.
    bool isDown() const override { return m_down; }
    bool isTracking() const { return m_tracking; }

    // Where the picture's top-left corner goes for a button of the given size: centred
    // inside the 2-pixel frame, one pixel right and down in the down look.
    static QPoint glyphOrigin(QSize buttonSize, QSize glyphSize, bool down);

    // A push button that can hold the focus. Until the release of press() is done, the
    // press is one without the mouse.
    bool isPressable() const override { return true; }
    bool acceptsFocus() const override { return true; }
    void press() override;
    void release() override;
    void abandon() override;
    bool isPressedWithoutMouse() const { return m_pressedWithoutMouse; }

    void paint(QPainter &painter) override;
    // The face and its frame fill the whole rectangle.
    bool isOpaque() const override { return true; }

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    bool readProperty(const DfmProperty &property) override;

private:
    // Everything the button is drawn from.
    struct Look
    {
        QSize size;
        bool down;
        bool transparent;
        QImage glyph;
        QPalette palette;
        QRgb face;
        qreal devicePixelRatio;
        bool operator==(const Look &) const = default;
    };

    static QImage picture(const Look &look);
    void setDown(bool down);
    void endTracking();
    void updateDrawnGlyph();

    QImage m_glyph;
    QImage m_drawnGlyph; // the glyph with its transparent colour cleared, once painted
    bool m_transparent = true;
    bool m_down = false;
    bool m_tracking = false;
    bool m_pressedWithoutMouse = false;
    PictureCache<Look, QImage> m_pictures;
};
