/*
 * Shows hint text in a label dressed as the style's tooltip. The constructor sets colours, font
 * and margin once; showHint sizes the label to its text, keeps it on the screen and shows it, and
 * paintEvent draws the panel under the text.
 */
#include "HintWindow.h"

#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QToolTip>

#include <algorithm>

HintWindow::HintWindow()
    : QLabel(nullptr, Qt::ToolTip | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
{
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    ensurePolished();
    // Leaves room for the frame that paintEvent draws, as the label's own frame is turned off.
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
    setFrameStyle(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft);
    setIndent(1);
    setTextFormat(Qt::PlainText);
}

void HintWindow::showHint(const QString &text, const QPoint &pos, QScreen *screen)
{
    setText(text);
    adjustSize();
    QPoint topLeft = pos;
    if (screen) {
        const QRect area = screen->geometry();
        // QRect::right() is left + width - 1, hence the + 1: on a screen from 0 to 1919 a hint 200
        // wide starts at 1720 at most. std::max keeps the upper bound valid when the hint is wider
        // than the screen, which then starts at the left edge.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
    }
    move(topLeft);
    setVisible(true);
}

void HintWindow::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before QLabel::paintEvent opens its own on the same
        // widget.
        QStylePainter painter(this);
        QStyleOptionFrame option;
        option.initFrom(this);
        painter.drawPrimitive(QStyle::PE_PanelTipLabel, option);
    }
    QLabel::paintEvent(event);
}
