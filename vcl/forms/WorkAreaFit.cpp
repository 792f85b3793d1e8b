#include "WorkAreaFit.h"

#include "TWinControl.h"
#include "WindowFrame.h"

#include <QEvent>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <utility>

WorkAreaFit::WorkAreaFit(TWinControl &window, LayOut layOut)
    : m_window(window)
    , m_layOut(std::move(layOut))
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

int WorkAreaFit::qtPixelAt(int screenPixel, qreal ratio)
{
    const int below = qFloor(screenPixel / ratio);
    for (const int candidate : {below, below + 1}) {
        if (qRound(candidate * ratio) == screenPixel)
            return candidate;
    }
    return qRound(screenPixel / ratio);
}

WorkAreaFit::Scale WorkAreaFit::fittingScale(Scale described, const QSize &stored, const QSize &room)
{
    const auto scaled = [](int value, Scale scale) {
        return (2 * qint64(value) * scale.multiplier + scale.divider) / (2 * qint64(scale.divider));
    };
    if (scaled(stored.width(), described) <= room.width() && scaled(stored.height(), described) <= room.height())
        return described;
    const auto below = [](Scale a, Scale b) {
        return qint64(a.multiplier) * b.divider < qint64(b.multiplier) * a.divider;
    };
    const Scale byWidth{room.width(), stored.width()};
    const Scale byHeight{room.height(), stored.height()};
    const Scale fitting = below(byWidth, byHeight) ? byWidth : byHeight;
    const Scale least{1, 4};
    return below(fitting, least) ? least : fitting;
}

void WorkAreaFit::windowShown()
{
    QWindow *window = m_window.widget()->windowHandle();
    m_framed = false;
    m_place = QPoint(m_window.Left(), m_window.Top());
    fit();
    window->installEventFilter(this);
    connect(window, &QWindow::screenChanged, this, &WorkAreaFit::followScreen, Qt::UniqueConnection);
    followScreen(window->screen());
}

bool WorkAreaFit::eventFilter(QObject *watched, QEvent *event)
{
    // Shown, the window has its frame.
    QWindow *window = m_window.widget()->windowHandle();
    if (watched == window && event->type() == QEvent::Expose && window->isExposed()) {
        window->removeEventFilter(this);
        fit();
        m_framed = true;
    }
    return QObject::eventFilter(watched, event);
}

void WorkAreaFit::followScreen(QScreen *screen)
{
    disconnect(m_workAreaChanges);
    m_workAreaChanges = connect(screen, &QScreen::availableGeometryChanged, this, &WorkAreaFit::fit);
    // Once Qt has taken the new screen's scale for the window's geometry.
    if (m_framed || m_sizeless)
        QMetaObject::invokeMethod(this, &WorkAreaFit::fit, Qt::QueuedConnection);
}

QPoint WorkAreaFit::screenClientAtPlace() const
{
    const QMargins extents = windowFrameExtents(m_window.widget()->windowHandle());
    return m_place + QPoint(extents.left(), extents.top());
}

QPoint WorkAreaFit::clientAtPlace() const
{
    const QPoint screenPixel = screenClientAtPlace();
    const qreal ratio = m_window.widget()->windowHandle()->devicePixelRatio();
    return QPoint(qtPixelAt(screenPixel.x(), ratio), qtPixelAt(screenPixel.y(), ratio));
}

void WorkAreaFit::fit()
{
    QWidget *widget = m_window.widget();
    const QMargins margins = windowFrameMargins(widget->windowHandle());
    QRect workArea = widget->screen()->availableGeometry();
    const QPoint placedClient = clientAtPlace();
    QPoint place = placedClient - QPoint(margins.left(), margins.top());
    // With no output on (an X session started with its only monitor off), Qt's one screen
    // has no size: nothing to fit, the layout keeps its own size and the window its place.
    // The first screen with a size places it as the start does.
    const bool placeAnew = std::exchange(m_sizeless, workArea.isEmpty());
    if (m_sizeless)
        workArea = QRect(place, QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // At a scale of a fraction, Qt rounds a window's screen pixels up: half a pixel more
    // would leave the screen.
    const qreal ratio = widget->windowHandle()->devicePixelRatio();
    if (ratio != qRound(ratio))
        workArea.adjust(0, 0, -1, -1);
    const bool whereItIs = m_framed && !placeAnew && !m_sizeless;
    if (whereItIs) {
        // Where the window is now (the user may have moved it), in the scale of its screen;
        // and the form put where Qt has it, so that a move from there goes by the frame Qt knows.
        place = widget->windowHandle()->geometry().topLeft() - QPoint(margins.left(), margins.top());
        m_window.SetBounds(widget->x(), widget->y(), m_window.Width(), m_window.Height());
    }
    m_layOut(workArea.size().shrunkBy(margins));
    const QSize client = widget->size();
    const QPoint topLeft = fittedTopLeft(QRect(place, client.grownBy(margins)), workArea);
    m_window.SetBounds(topLeft.x(), topLeft.y(), m_window.Width(), m_window.Height());
    // Placed by its client area: Qt's own figure of the frame can be that of a frame still
    // being built. Left where it was put, it goes by the frame's own screen pixels, which Qt's
    // rounded ones would move at a scale.
    const bool atItsPlace = !whereItIs && topLeft == place;
    const QPoint clientTopLeft = atItsPlace ? placedClient : topLeft + QPoint(margins.left(), margins.top());
    const QRect placed(clientTopLeft, client);
    if (placed != widget->geometry())
        widget->setGeometry(placed);
    else if (placed != widget->windowHandle()->geometry())
        // Come to a screen of another scale, the window kept its size in screen pixels.
        widget->windowHandle()->setGeometry(placed);
    if (atItsPlace) {
        const QPoint wanted = screenClientAtPlace();
        if (QPoint(qRound(placedClient.x() * ratio), qRound(placedClient.y() * ratio)) != wanted)
            moveClientToScreenPixel(widget->windowHandle(), wanted);
    }
}
