#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <memory>

class HintWindow;
class QWidget;
class TControl;

// The hints of a form's painted controls. A control's hint shows once the pointer has
// rested on it for the pause, just below the pointer, while a window of the program is
// active; it goes after the display time or on cancel(), and does not come back while
// the pointer stays on that control.
class HintController : public QObject
{
public:
    explicit HintController(QWidget *host, int pauseMsecs = 500, int displayMsecs = 2500);
    ~HintController() override;

    // Every mouse move over the host, with the topmost visible control under the
    // pointer (nullptr or the form itself where there is none).
    void mouseMoved(TControl *control, const QPoint &globalPos);
    // Any button, wheel or key, or the loss of activation: the hint goes at once.
    void cancel();

    // The text on screen, empty while no hint shows.
    QString shownHint() const;
    QWidget *hintWindow() const;

    // The control whose hint shows for the one under the pointer: the nearest one,
    // going out through the parents, that shows hints (its own ShowHint, or its
    // parent's while ParentShowHint); nullptr when that has no hint text.
    static TControl *hintControlFor(TControl *control);

private:
    void pauseElapsed();
    void hideHint();
    HintWindow &window() const;

    QWidget *m_host;
    // Made at the first hint: a start-up would pay for a label it may never show.
    mutable std::unique_ptr<HintWindow> m_window;
    TControl *m_control = nullptr;
    bool m_waiting = false;
    QPoint m_pointer;
    // The pause before a hint shows and the time it then stays: children of the controller,
    // named "pause" and "display", each active while it runs.
    QTimer m_pauseTimer{this};
    QTimer m_displayTimer{this};
};
