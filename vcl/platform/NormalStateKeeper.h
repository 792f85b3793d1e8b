#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

// A window of fixed size stays so: a window manager's request to maximise it or to make it
// fill the screen is undone. Sway, busy, can drop the state while it is still making the
// window larger, and leave it back at its place but larger, in no such state: under sway the
// window then asks for its size again. Minimised by a box of its own title bar, it
// takes the application with it, as its taskbar entry does, so that the entry brings it
// back. Installed as an event filter on the window.
class NormalStateKeeper : public QObject
{
public:
    explicit NormalStateKeeper(QWidget &applicationWindow);
    // Whether a window left larger at its place asks for its size again; not unless set.
    void setAsksForItsSizeAgain(bool asks) { m_asksForItsSizeAgain = asks; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_applicationWindow;
    // Where the window last stood at its own size and in no such state.
    QPoint m_place;
    bool m_asksForItsSizeAgain = false;
};
