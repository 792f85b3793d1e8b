#include "WorkAreaFit.h"

#include "TWinControl.h"
#include "WindowFrame.h"

#include <QEvent>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

WorkAreaFit::WorkAreaFit(TWinControl &window)
    : m_window(window)
{
}

QPoint WorkAreaFit::fittedTopLeft(const QRect &frame, const QRect &workArea)
{
    const auto fitted = [](int start, int length, int areaStart, int areaLength) {
        if (length >= areaLength)
            return areaStart;
        return std::clamp(start, areaStart, areaStart + areaLength - length);
    };
    return QPoint(fitted(frame.x(), frame.width(), workArea.x(), workArea.width()),
                  fitted(frame.y(), frame.height(), workArea.y(), workArea.height()));
}

void WorkAreaFit::windowShown()
{
    fit();
    m_window.widget()->windowHandle()->installEventFilter(this);
}

bool WorkAreaFit::eventFilter(QObject *watched, QEvent *event)
{
    // Shown, the window has its frame.
    QWindow *window = m_window.widget()->windowHandle();
    if (watched == window && event->type() == QEvent::Expose && window->isExposed()) {
        window->removeEventFilter(this);
        fit();
    }
    return QObject::eventFilter(watched, event);
}

void WorkAreaFit::fit()
{
    QWidget *widget = m_window.widget();
    const QMargins margins = windowFrameMargins(widget->windowHandle());
    const QRect frame = widget->geometry().marginsAdded(margins);
    const QPoint topLeft = fittedTopLeft(QRect(QPoint(m_window.Left(), m_window.Top()), frame.size()),
                                         widget->screen()->availableGeometry());
    if (topLeft == frame.topLeft())
        return;
    m_window.setBounds(topLeft.x(), topLeft.y(), m_window.Width(), m_window.Height());
    // Placed by its client area: Qt's own figure of the frame can be that of a frame still
    // being built.
    widget->setGeometry(QRect(topLeft + QPoint(margins.left(), margins.top()), widget->size()));
}
