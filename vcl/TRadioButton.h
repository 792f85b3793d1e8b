#pragma once

#include "TWinControl.h"

#include <QRadioButton>

// An answer option in the classic look: the mark at the left, the caption to its right.
// The radio buttons of one parent form one group. It takes its parent's colour
// (ParentColor) and is a tab stop only while checked.
class TRadioButton : public QRadioButton, public TWinControl
{
public:
    TRadioButton();

    QWidget *widget() override { return this; }
    // Visible and the widget's visibility are one; hiding keeps the checked state.
    void setVisible(bool visible) override;
    using TControl::setFont;

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

    bool Checked() const { return isChecked(); }
    // Checking clears the other buttons of the group; clearing leaves none checked.
    void setChecked(bool checked);

    bool readProperty(const DfmProperty &property) override;
    // OnClick, raised when the button becomes checked.
    bool assignEvent(const QString &eventName, const TMethod &method) override;

protected:
    void colorChanged() override;
    void fontChanged() override;
    void bidiModeChanged() override;

private:
    void checkedChanged(bool checked);
    void updatePalette();
    void updateText();

    QString m_caption;
};
