#pragma once

#include "TColor.h"
#include "TComponent.h"
#include "TFont.h"
#include "VclEvents.h"
#include "VclTypes.h"

#include <QRect>
#include <QString>

class TGraphicControl;
class TWinControl;

// A control of a form: its place in the parent's client area, visibility, colour, font,
// hint and the events the layout binds. The state lives here; the kinds below show it
// (a child widget for windowed controls, the parent's painting for painted ones).
class TControl : public TComponent
{
public:
    TControl *asControl() override { return this; }
    // Its kind: windowed (a widget of its own) or painted (drawn by its parent). Every part of
    // the library asks these, never casts.
    virtual TWinControl *asWindowed() { return nullptr; }
    virtual const TWinControl *asWindowed() const { return nullptr; }
    virtual TGraphicControl *asPainted() { return nullptr; }
    virtual const TGraphicControl *asPainted() const { return nullptr; }

    TWinControl *Parent() const { return m_parent; }
    void setParent(TWinControl *parent);

    int Left() const { return m_bounds.left(); }
    int Top() const { return m_bounds.top(); }
    int Width() const { return m_bounds.width(); }
    int Height() const { return m_bounds.height(); }
    QRect BoundsRect() const { return m_bounds; }
    void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return m_visible; }
    void setVisible(bool visible);

    TColor Color() const { return m_color; }
    // Setting the colour the control already has does nothing at all.
    void setColor(TColor color);
    bool ParentColor() const { return m_parentColor; }
    void setParentColor(bool parentColor);

    const TFont &Font() const { return m_font; }
    void setFont(const TFont &font);
    bool ParentFont() const { return m_parentFont; }
    void setParentFont(bool parentFont);

    QString Hint;
    // What assistive technology names the control by, where its text does not say it.
    QString AccessibleName;
    bool ShowHint = false;
    bool ParentShowHint = true;

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    // The reading order in effect, handed on by the parent; the form hands on
    // bdLeftToRight where the system writes left to right.
    TBiDiMode BiDiMode() const { return m_bidiMode; }
    void setBiDiMode(TBiDiMode mode);
    bool UseRightToLeftReading() const { return m_bidiMode != TBiDiMode::bdLeftToRight; }
    bool UseRightToLeftAlignment() const { return m_bidiMode == TBiDiMode::bdRightToLeft; }
    // A text for a layout that stays left to right, in the reading order in effect: reading
    // right to left, an embedding lets the bidirectional rules place the neutral characters
    // at its ends.
    QString textInReadingOrder(const QString &text) const;

    // Edges, and the font unless it is the parent's, times multiplier / divider,
    // rounded to the nearest whole pixel (a half rounds up).
    virtual void ScaleBy(int multiplier, int divider);

    // Mouse messages as the parent routes them; X and Y are relative to the control.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void Click();

    bool readProperty(const DfmProperty &property) override;
    // OnClick, OnMouseDown and OnMouseUp.
    bool assignEvent(const QString &eventName, const TMethod &method) override;

    // The parent's colour or font changed: controls that follow it take it.
    void parentColorChanged(TColor color);
    void parentFontChanged(const TFont &font);

    static int scaleValue(int value, int multiplier, int divider);

protected:
    virtual void boundsChanged() {}
    virtual void visibleChanged() {}
    virtual void colorChanged() {}
    virtual void fontChanged() {}
    virtual void bidiModeChanged() {}

private:
    TWinControl *m_parent = nullptr;
    QRect m_bounds;
    bool m_visible = true;
    TColor m_color = clBtnFace;
    bool m_parentColor = false;
    TFont m_font;
    bool m_parentFont = true;
    TBiDiMode m_bidiMode = TBiDiMode::bdLeftToRight;
};
