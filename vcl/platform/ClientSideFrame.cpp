/*
 * Wraps a form in a frameless translucent window that draws its own title bar and close box above
 * it. The constructor takes the form in and fixes the size once, so title bar, caption and close
 * box all follow from the font height and that width. Pressing the title bar either arms the close
 * box or starts a move; closing, by box or by system, is passed to the form.
 */
#include "ClientSideFrame.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

ClientSideFrame::ClientSideFrame(QWidget *form)
    : QWidget(form->parentWidget(), Qt::Window | Qt::FramelessWindowHint)
    , m_form(form)
    , m_opacity(form->windowOpacity())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(form->windowTitle());
    const int title = titleHeight();
    // Qt::Widget makes the form an embedded child instead of a window of its own.
    form->setParent(this, Qt::Widget);
    form->move(0, title);
    setFixedSize(form->width(), form->height() + title);
    if (m_opacity < 1.0) {
        // The effect fades only the form; paintEvent fades the title bar with the same value.
        auto *opacity = new QGraphicsOpacityEffect(form);
        opacity->setOpacity(m_opacity);
        form->setGraphicsEffect(opacity);
    }
}

int ClientSideFrame::titleHeight() const
{
    return QFontMetrics(font()).height() + 6;
}

QRect ClientSideFrame::closeBox() const
{
    // With a font height of 16 and a width of 300, the title is 22 high and the box is 16 square
    // at x 281, 3 pixels from the edges.
    const int side = titleHeight() - 6;
    return QRect(width() - side - 3, 3, side, side);
}

void ClientSideFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    const QPalette::ColorGroup group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const QRect title(0, 0, width(), titleHeight());
    painter.fillRect(title, palette().color(group, QPalette::Highlight));
    painter.setPen(palette().color(group, QPalette::HighlightedText));
    const QRect caption = title.adjusted(4, 0, -closeBox().width() - 8, 0);
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(windowTitle(), Qt::ElideRight, caption.width()));

    const QRect box = closeBox();
    painter.fillRect(box, palette().color(QPalette::Button));
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 2));
    const QRect cross = box.adjusted(4, 4, -4, -4);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.bottomLeft(), cross.topRight());
}

void ClientSideFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press only arms the box; the release must also fall inside it to close the form.
    if (closeBox().contains(event->position().toPoint()))
        m_closeBoxPressed = true;
    else
        windowHandle()->startSystemMove();
}

void ClientSideFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_closeBoxPressed)
        return;
    m_closeBoxPressed = false;
    if (closeBox().contains(event->position().toPoint()))
        m_form->close();
}

void ClientSideFrame::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange)
        update(0, 0, width(), titleHeight());
    QWidget::changeEvent(event);
}

void ClientSideFrame::closeEvent(QCloseEvent *event)
{
    // The compositor's close request (a taskbar's, say) is the form's.
    event->ignore();
    m_form->close();
}
