#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>

class QWidget;

// On X11, the window that owns the program's other windows and stands for them on the taskbar,
// mapped after them. It never takes the keyboard focus itself and hands it on whenever the
// window manager offers it (WM_TAKE_FOCUS): so the window manager activates it as any new
// window of the program, without the focus leaving the window it owns, and neither is it
// refused the focus and flagged as asking for attention. Once the window manager has taken it
// on (WM_STATE), it is said, so that what the window manager judged of an owned window while it
// stood alone can be judged again. Where Qt does not run on X11 nothing changes. Made before
// the window's native window is created; the window owns it.
class X11OwnerWindow : public QObject, public QAbstractNativeEventFilter
{
public:
    X11OwnerWindow(QWidget &window, std::function<void()> handOverFocus, std::function<void()> managed);
    ~X11OwnerWindow() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QWidget &m_window;
    std::function<void()> m_handOverFocus;
    std::function<void()> m_managed;
    bool m_installed = false;
    bool m_wasManaged = false;
};

// An owned window kept off every taskbar and task list (_NET_WM_STATE_SKIP_TASKBAR), which its
// owner stands for: the window managers of X11 leave an owned window out themselves, but a
// Wayland compositor that lists X11 windows (kwin_wayland) lists all that it is not told to
// skip. Said before the window is mapped, from when its native window exists; nothing where Qt
// does not run on X11.
void keepOffTaskbar(QWidget &owned);

// The window's size hints (WM_NORMAL_HINTS) written again as they are, for a window manager
// that works out a window's allowed actions when they change. Nothing where Qt does not run on
// X11 or the window has no native window yet.
void announceSizeHintsAgain(QWidget &window);
