#include "NormalStateKeeper.h"

#include <QEvent>
#include <QWidget>

NormalStateKeeper::NormalStateKeeper(QWidget &applicationWindow)
    : m_applicationWindow(applicationWindow)
{
}

bool NormalStateKeeper::eventFilter(QObject *watched, QEvent *event)
{
    auto *window = static_cast<QWidget *>(watched);
    const bool filling = window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const bool fixed = window->minimumSize() == window->maximumSize();
    switch (event->type()) {
    case QEvent::WindowStateChange:
        if (filling) {
            QMetaObject::invokeMethod(
                window, [window] { window->setWindowState(window->windowState() & Qt::WindowMinimized); },
                Qt::QueuedConnection);
        }
        if (window->isMinimized() && m_applicationWindow.isVisible() && !m_applicationWindow.isMinimized())
            m_applicationWindow.showMinimized();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (filling || !fixed || !m_asksForItsSizeAgain)
            break;
        if (window->size() == window->minimumSize())
            m_place = window->geometry().topLeft();
        else if (window->geometry().topLeft() == m_place)
            // Not on its way back (a window manager puts place and size back together).
            QMetaObject::invokeMethod(window, [window] { window->resize(window->minimumSize()); },
                                      Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
