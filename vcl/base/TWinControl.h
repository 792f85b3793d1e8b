#pragma once

#include "TControl.h"

#include <vector>

class QWidget;

// A control with a window of its own: a Qt widget. It is the parent of the controls
// created inside it and passes its colour and font on to those that follow it.
class TWinControl : public TControl
{
public:
    TWinControl *asWindowed() override { return this; }
    const TWinControl *asWindowed() const override { return this; }
    virtual QWidget *widget() = 0;

    int TabOrder = -1;
    bool TabStop = false;
    // Whether Return and Enter are the control's own, as a line break is a text box's;
    // otherwise they press the window's default button.
    virtual bool WantReturns() const { return false; }

    // Children in creation order; owned elsewhere (Qt parents own the windowed ones).
    const std::vector<TControl *> &Controls() const { return m_controls; }
    void InsertControl(TControl *control);
    void RemoveControl(TControl *control);
    // The windowed child whose widget is widget or holds it; nullptr where there is none.
    TWinControl *windowedChildHolding(const QWidget *widget) const;

    bool readProperty(const DfmProperty &property) override;

protected:
    // Show the state on the widget; overriders call these.
    void boundsChanged() override;
    void visibleChanged() override;
    void colorChanged() override;
    void fontChanged() override;

private:
    std::vector<TControl *> m_controls;
};
