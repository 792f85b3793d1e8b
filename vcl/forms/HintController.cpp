#include "HintController.h"

#include "HintWindow.h"
#include "TControl.h"
#include "TWinControl.h"

#include <QApplication>
#include <QWidget>

#include <utility>

namespace {

// Below the tip of the arrow cursor, as the platform places its hints.
constexpr QPoint belowPointer(0, 20);

bool showsHints(const TControl *control)
{
    if (control->ParentShowHint && control->Parent())
        return showsHints(control->Parent());
    return control->ShowHint;
}

// A hint may carry a long part after "|"; only the short part is shown.
QString shortHint(const QString &hint)
{
    return hint.section(QLatin1Char('|'), 0, 0);
}

} // namespace

HintController::HintController(QWidget *host, int pauseMsecs, int displayMsecs)
    : m_host(host)
{
    m_pauseTimer.setObjectName(QStringLiteral("pause"));
    m_displayTimer.setObjectName(QStringLiteral("display"));
    for (auto [timer, msecs] : {std::pair{&m_pauseTimer, pauseMsecs}, std::pair{&m_displayTimer, displayMsecs}}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(msecs);
    }
    connect(&m_pauseTimer, &QTimer::timeout, this, [this] { pauseElapsed(); });
    connect(&m_displayTimer, &QTimer::timeout, this, [this] { hideHint(); });
}

HintController::~HintController() = default;

TControl *HintController::hintControlFor(TControl *control)
{
    for (TControl *candidate = control; candidate; candidate = candidate->Parent()) {
        if (showsHints(candidate))
            return shortHint(candidate->Hint).isEmpty() ? nullptr : candidate;
    }
    return nullptr;
}

void HintController::mouseMoved(TControl *control, const QPoint &globalPos)
{
    TControl *target = hintControlFor(control);
    if (!target) {
        cancel();
        return;
    }
    m_pointer = globalPos;
    if (target == m_control) {
        // The pause starts again with every move; a hint already shown stays done.
        if (m_waiting)
            m_pauseTimer.start();
        return;
    }
    hideHint();
    m_control = target;
    m_waiting = true;
    m_pauseTimer.start();
}

void HintController::cancel()
{
    hideHint();
    m_pauseTimer.stop();
    m_control = nullptr;
    m_waiting = false;
}

QString HintController::shownHint() const
{
    return m_window && m_window->isVisible() ? m_window->text() : QString();
}

QWidget *HintController::hintWindow() const
{
    return &window();
}

void HintController::pauseElapsed()
{
    m_pauseTimer.stop();
    // Without an active window, or once the control is hidden, the next move over it
    // starts another pause.
    if (!QApplication::activeWindow() || !m_control->Visible())
        return;
    m_waiting = false;
    window().showHint(shortHint(m_control->Hint), m_pointer + belowPointer, m_host->screen());
    m_displayTimer.start();
}

HintWindow &HintController::window() const
{
    if (!m_window)
        m_window = std::make_unique<HintWindow>();
    return *m_window;
}

void HintController::hideHint()
{
    m_displayTimer.stop();
    if (m_window)
        m_window->setVisible(false);
}
