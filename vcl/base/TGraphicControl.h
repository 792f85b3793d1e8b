#pragma once

#include "TControl.h"

#include <QImage>
#include <QPainter>

#include <optional>

class QRegion;
class TWinControl;

// A value on a scale, from minimum to maximum.
struct ValueRange
{
    int minimum;
    int maximum;
    int position;
};

// A control without a window: its parent paints it, in creation order, and routes the
// mouse to it.
class TGraphicControl : public TControl
{
public:
    TGraphicControl *asPainted() override { return this; }
    const TGraphicControl *asPainted() const override { return this; }

    // What the control is. The window's keys and focus and assistive technology ask these,
    // never the control's class; each says "not that" unless the control says otherwise.

    // A push button: a left press at its centre and the release work it, from the keys and
    // assistive technology as from the mouse.
    virtual bool isPressable() const { return false; }
    virtual void press() {}
    // The release at the centre.
    virtual void release() {}
    // The press ends without a release, as a push button's does when the focus leaves it.
    virtual void abandon() {}
    // Its pushed-in look, while a press holds it.
    virtual bool isDown() const { return false; }
    // Whether it can hold the focus; its window holds Qt's focus for it.
    virtual bool acceptsFocus() const { return false; }
    // A value it shows on a scale, read only.
    virtual std::optional<ValueRange> valueRange() const { return std::nullopt; }
    // The text it shows, such as a label's caption; none where it shows none.
    virtual std::optional<QString> shownText() const { return std::nullopt; }

    // What the window makes of the control: whether Tab stops at it (where it can hold
    // the focus), and whether Return in a windowed control that does not take Return itself
    // presses it (the topmost such pressable control that shows).
    bool TabStop = false;
    bool Default = false;

    // The painter's origin is the control's top-left corner and it is clipped to the
    // control's rectangle.
    virtual void paint(QPainter &painter) = 0;

    // Asks the parent to repaint the control's rectangle from the event loop.
    void Invalidate();

    // Whether paint() covers every pixel of the control's rectangle.
    virtual bool isOpaque() const { return false; }
    // Whether a visible opaque painted control that its parent created after it covers its
    // whole rectangle: then it is neither painted nor on screen.
    bool isCovered() const;

    // A window's picture of its painted controls: its colour, then each visible painted
    // control that meets region, in creation order, clipped to its own rectangle. A control
    // that a later opaque one covers whole is not painted at all.
    static void paintChildren(QPainter &painter, TWinControl &parent, const QRegion &region);

protected:
    // A picture to draw a control of the size on, for a device of the given pixel ratio;
    // null when the size is empty. The window repaints its painted controls at every change
    // of its colour: a control whose drawing is dear keeps its pictures (PictureCache).
    static QImage newPicture(QSize size, qreal devicePixelRatio);

    void boundsChanged() override;
    void visibleChanged() override;
    void colorChanged() override;
    void fontChanged() override;

private:
    QRect m_paintedBounds;
};
