#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPoint>

#include <functional>

class QRect;
class QScreen;
class QSize;
class TWinControl;

// Keeps a top-level window whole on its screen's work area: as the program shows it, and
// again whenever that work area changes (a new resolution, a panel) or the window comes to
// another screen (moved there, or its monitor unplugged), whose scale it then takes. Before
// the window manager has framed the window, the client area alone is fitted; once it shows,
// with its frame. Where the layout at its own scale does not fit, it is laid out smaller.
// Otherwise the user may move it anywhere. While its screen has no size (no output on), it
// keeps the size its layout describes, and the first screen with a size places it anew.
class WorkAreaFit : public QObject
{
public:
    // multiplier / divider.
    struct Scale
    {
        int multiplier = 1;
        int divider = 1;
        friend bool operator==(const Scale &a, const Scale &b)
        {
            return qint64(a.multiplier) * b.divider == qint64(b.multiplier) * a.divider;
        }
    };
    // Lays the window out for the room its client area has on the screen.
    using LayOut = std::function<void(const QSize &clientRoom)>;

    WorkAreaFit(TWinControl &window, LayOut layOut);

    // Where a window whose frame is the rectangle goes on a screen with the work area: where
    // it is when it fits there, else moved just enough to fit, and to the work area's left or
    // top edge where the window is wider or taller than the work area.
    static QPoint fittedTopLeft(const QRect &frame, const QRect &workArea);
    // The one of Qt's pixels, at a scale of ratio screen pixels each, that Qt puts at the screen
    // pixel, rounding; the nearest where Qt puts none there (at a scale above 1 it skips some).
    static int qtPixelAt(int screenPixel, qreal ratio);
    // The scale of a layout stored at the size: the one described where the layout scaled
    // by it fits the room, else the largest that fits, though never below a quarter.
    static Scale fittingScale(Scale described, const QSize &stored, const QSize &room);

    // The program has shown the window (the window manager's own shows do not count).
    void windowShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followScreen(QScreen *screen);
    void fit();
    // Where the client area goes, in screen pixels and in Qt's, for the outer corner at m_place.
    QPoint screenClientAtPlace() const;
    QPoint clientAtPlace() const;

    TWinControl &m_window;
    LayOut m_layOut;
    // Where the program put the window's outer corner as it showed it, in screen pixels: the
    // place a layout gives stays where it is at every scale.
    QPoint m_place;
    // Framed once: from then on the window's place is where it is, not where it was put.
    bool m_framed = false;
    // Its screen has no size (no output is on).
    bool m_sizeless = false;
    QMetaObject::Connection m_workAreaChanges;
};
