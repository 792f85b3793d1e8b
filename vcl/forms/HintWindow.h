#pragma once

#include <QLabel>

// The small window a hint is shown in: the style's tooltip panel in the tooltip colours.
// It never takes the focus or the mouse.
class HintWindow : public QLabel
{
public:
    HintWindow();

    // Shows the text with its top-left corner at pos, kept on the screen.
    void showHint(const QString &text, const QPoint &pos, QScreen *screen);

protected:
    void paintEvent(QPaintEvent *event) override;
};
