#pragma once

#include "PictureCache.h"
#include "TWinControl.h"

#include <QPalette>
#include <QPixmap>
#include <QRadioButton>
#include <QStyleOptionButton>

// An answer option in the classic look: the mark at the left, the caption to its right.
// The radio buttons of one parent form one group, which the arrow keys move through,
// checking the option they reach. It takes its parent's colour (ParentColor) and is a tab
// stop, checked or not.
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
    // The whole rectangle takes the click, not only the mark and the caption.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void colorChanged() override;
    void fontChanged() override;
    void bidiModeChanged() override;

private:
    // Everything the style draws the button from: the style's option, the font and the
    // device pixel ratio. The option is made again from the look to draw it.
    struct Look
    {
        QStyle::State state;
        Qt::LayoutDirection direction;
        QRect rect;
        QString text;
        QIcon icon;
        QSize iconSize;
        QStyleOptionButton::ButtonFeatures features;
        QPalette palette;
        QFont font;
        qreal ratio;

        bool operator==(const Look &other) const;
        bool differsOnlyInColours(const Look &other) const
        {
            Look recoloured = *this;
            recoloured.palette = other.palette;
            return recoloured == other;
        }
        QStyleOptionButton option(const QWidget *widget) const;
    };

    Look look() const;
    QPixmap drawPicture(const Look &look);
    QPixmap indicatorPicture(const QStyleOptionButton &indicator);
    void checkedChanged(bool checked);
    // The shown option after this one in the group, or before it; nullptr when there is
    // no other.
    TRadioButton *nextInGroup(bool forward) const;
    void updatePalette();
    void updateText();

    QString m_caption;
    bool m_paletteOutdated = false;
    // The flicker repaints the options ten times a second in one of two colours, and the
    // style lays the caption out anew each time: a picture of each colour is kept.
    PictureCache<Look, QPixmap> m_pictures{2};
};
