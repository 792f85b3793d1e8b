#include "TApplication.h"

#include "ClientSideFrame.h"
#include "EventDispatch.h"
#include "NormalStateKeeper.h"
#include "TForm.h"
#include "X11KeyRepeat.h"
#include "WindowSystem.h"
#include "X11OwnerWindow.h"
#include "X11WindowManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImageReader>
#include <QPixmap>
#include <QRegion>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

TApplication *Application = nullptr;

namespace {

// Stands for the program on the taskbar: a window of no real size at the centre of the
// screen, under the forms it owns, with no pixel of its own: its shape lies outside it.
// Its close request closes the main form.
class ApplicationWindow : public QWidget
{
public:
    explicit ApplicationWindow(TApplication &application)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
        , m_application(application)
    {
        setAttribute(Qt::WA_QuitOnClose, false);
        setFixedSize(1, 1);
        if (windowSystemManagesWindows())
            setMask(QRegion(1, 1, 1, 1));
        // It shows no pixel, so nothing of it is painted: no picture for it is made or sent.
        setUpdatesEnabled(false);
        // Mapped after the main form, it is activated as any new window of the program is, and
        // hands the focus to the form, as it does when its taskbar entry is activated. Once it is
        // managed, the form no longer stands alone: a window manager that offered the form a
        // minimise box of its own then takes it back.
        new X11OwnerWindow(*this, [this] { handFocusToMainForm(); }, [this] {
            if (TForm *mainForm = m_application.MainForm())
                announceSizeHintsAgain(*mainForm);
        });
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->geometry().center());
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        if (TForm *mainForm = m_application.MainForm())
            mainForm->close();
    }

    void changeEvent(QEvent *event) override
    {
        // Activating the taskbar entry brings the main form forward, as the platform does.
        if (event->type() == QEvent::ActivationChange && isActiveWindow())
            activateMainForm();
        // Restored, it brings back a main form minimised on its own, which a window manager that
        // took the form on before this window does not count as this window's own.
        if (event->type() == QEvent::WindowStateChange && !isMinimized()) {
            if (TForm *mainForm = m_application.MainForm(); mainForm && mainForm->isMinimized())
                mainForm->showNormal();
        }
        QWidget::changeEvent(event);
    }

private:
    void activateMainForm()
    {
        if (TForm *mainForm = m_application.MainForm();
            mainForm && mainForm->isVisible() && !mainForm->isActiveWindow())
            mainForm->activateWindow();
    }

    // Asked of the window manager even where the form has the focus already: having offered the
    // focus to this window, the window manager takes the form for active again only when asked.
    void handFocusToMainForm()
    {
        if (TForm *mainForm = m_application.MainForm(); mainForm && mainForm->isVisible())
            mainForm->activateWindow();
    }

    TApplication &m_application;
};

// Ends the event loop once the main form has closed, when control is back in the loop.
class MainFormCloseWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

// Shows the application window once the main form has painted: the window manager then
// takes the form alone first, and the form is on screen sooner.
class ApplicationWindowShower : public QObject
{
public:
    void showAfterFirstPaint(QWidget &form, QWidget &applicationWindow)
    {
        m_applicationWindow = &applicationWindow;
        form.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(m_applicationWindow, &QWidget::show, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_applicationWindow = nullptr;
};

// On Wayland no window stands for another on the taskbar, so the application window would be
// a stray window of its own, and the title bars are Qt's, with buttons that a fixed-size tool
// window cannot honour.
bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Lists the form in GNOME Shell's overview and window switcher, which leave out tool windows
// and would show the application window instead: a normal window with the same title bar,
// which carries the entry's icon.
void listAsNormalWindow(QWidget *form, const QIcon &icon)
{
    form->setWindowFlags((form->windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
    form->setWindowIcon(icon);
}

// The icon of a title bar that shows none: window managers draw a stock one for a window that
// gives none, and draw a clear one as nothing.
QIcon clearIcon()
{
    QPixmap clear(16, 16);
    clear.fill(Qt::transparent);
    return QIcon(clear);
}

} // namespace

struct TApplication::Private
{
    std::unique_ptr<ApplicationWindow> window;
    ApplicationWindowShower applicationWindowShower;
    MainFormCloseWatcher closeWatcher;
    std::unique_ptr<NormalStateKeeper> normalState;
};

TApplication::TApplication()
    : d(std::make_unique<Private>())
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setQuitOnLastWindowClosed(false);
    repeatHeldKeysAsPressesOnly();
    d->window = std::make_unique<ApplicationWindow>(*this);
    d->normalState = std::make_unique<NormalStateKeeper>(*d->window);
    // Without format guessing: Qt would load every image plugin to ask about the format.
    // The icon is a bitmap, which Qt reads itself without touching libpng and zlib.
    QImageReader iconReader(QStringLiteral(":/MAINICON"), "bmp");
    iconReader.setAutoDetectImageFormat(false);
    if (const QImage icon = iconReader.read(); !icon.isNull())
        setIcon(QIcon(QPixmap::fromImage(icon)));
    Application = this;
    setExceptionHandler([this](const Exception &E) { HandleException(E); });
}

TApplication::~TApplication()
{
    if (Application == this) {
        Application = nullptr;
        setExceptionHandler({});
    }
    // The forms are owned by the application window and go with it.
    d->window.reset();
}

QString TApplication::Title() const
{
    return d->window->windowTitle();
}

void TApplication::setTitle(const QString &title)
{
    d->window->setWindowTitle(title);
}

void TApplication::setIcon(const QIcon &icon)
{
    // The icon is the taskbar entry's; a tool window's title bar shows none.
    d->window->setWindowIcon(icon);
}

QWidget *TApplication::applicationWindow() const
{
    return d->window.get();
}

void TApplication::setMainForm(TForm *form)
{
    m_mainForm = form;
    form->installEventFilter(&d->closeWatcher);
}

int TApplication::Run()
{
    showWindows();
    QApplication::exec();
    return 0;
}

void TApplication::showWindows()
{
    const bool wayland = onWayland();
    // Where the desktop lists the form itself, the application window would be a second entry;
    // where it lists no windows, a stray box.
    // Asked once: each asking takes the X server two round trips.
    const QByteArray windowManager = windowManagerName();
    const bool formListed = wayland || isGnomeShellWindowManager(windowManager);
    const bool applicationWindowShown = !formListed && !isWlrootsWindowManager(windowManager);
    if (applicationWindowShown) {
        // The form names the application window as the one it belongs to, which needs the window.
        d->window->winId();
    }
    if (m_mainForm) {
        QWidget *window = m_mainForm;
        if (wayland)
            window = new ClientSideFrame(m_mainForm);
        else if (formListed || !windowSystemManagesWindows())
            // Qt raises a tool window as it shows, which only a window system can do.
            listAsNormalWindow(m_mainForm, d->window->windowIcon());
        else {
            m_mainForm->setWindowIcon(clearIcon());
            if (applicationWindowShown)
                keepOffTaskbar(*m_mainForm);
        }
        // Other window managers put place and size back themselves, and a request of the
        // window's own on their way back puts them off it.
        d->normalState->setAsksForItsSizeAgain(isWlrootsWindowManager(windowManager));
        window->installEventFilter(d->normalState.get());
        m_mainForm->show();
        window->show();
        if (windowSystemManagesWindows())
            window->raise();
        window->activateWindow();
    }
    if (applicationWindowShown) {
        if (m_mainForm)
            d->applicationWindowShower.showAfterFirstPaint(*m_mainForm, *d->window);
        else
            d->window->show();
    }
}

void TApplication::HandleException(const Exception &E)
{
    if (OnException)
        OnException(E);
    else
        ShowException(E);
}

void TApplication::ShowException(const Exception &E)
{
    QMessageBox box(QMessageBox::Critical, Title(), exceptionText(E), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

QString TApplication::exceptionText(const Exception &E)
{
    QString text = E.Message();
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    return text;
}
