#pragma once

#include <QObject>
#include <QPoint>

class QRect;
class TWinControl;

// Keeps a top-level window on its screen's work area as the program shows it. Before the
// window manager has framed the window, the client area alone is fitted; once it shows,
// with its frame. Afterwards the user may move it anywhere.
class WorkAreaFit : public QObject
{
public:
    explicit WorkAreaFit(TWinControl &window);

    // Where a window whose frame is the rectangle goes on a screen with the work area: where
    // it is when it fits there, else moved just enough to fit, and to the work area's left or
    // top edge where the window is wider or taller than the work area.
    static QPoint fittedTopLeft(const QRect &frame, const QRect &workArea);

    // The program has shown the window (the window manager's own shows do not count).
    void windowShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();

    TWinControl &m_window;
};
