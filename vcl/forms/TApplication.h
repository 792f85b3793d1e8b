#pragma once

#include "Exception.h"
#include "TComponent.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TForm;

// The application object: its title and icon on the application window that stands for
// the program on the taskbar, the main form, the event loop and the error box for
// platform errors that escape event handlers. Needs a QApplication to exist.
class TApplication : public TComponent
{
public:
    TApplication();
    ~TApplication() override;

    QString Title() const;
    void setTitle(const QString &title);
    void setIcon(const QIcon &icon);

    // The owner of every form, a top-level of its own; its close request closes the
    // main form.
    QWidget *applicationWindow() const;

    TForm *MainForm() const { return m_mainForm; }

    // Creates a form owned by the application window; the first one becomes the main form,
    // shown as soon as its own properties are read: the window manager takes the window
    // while its components are created.
    template<class FormClass>
    void CreateForm(FormClass *&reference)
    {
        m_creatingMainForm = !m_mainForm;
        try {
            reference = new FormClass(applicationWindow());
        } catch (...) {
            m_creatingMainForm = false;
            throw;
        }
        formCreated(reference);
    }

    // Shows the main form, unless shown already, and runs the event loop until it closes.
    int Run();

    // Replaces the error box, as tests do to see what would be shown.
    std::function<void(const Exception &E)> OnException;
    void HandleException(const Exception &E);
    void ShowException(const Exception &E);
    // The text of the error box: the message, with a full stop added when its last
    // character sorts after ".".
    static QString exceptionText(const Exception &E);

private:
    friend class ApplicationWindow;
    void formPropertiesRead(TForm &form);
    void formCreated(TForm *form);
    void showWindows(TForm *mainForm);

    struct Private;
    std::unique_ptr<Private> d;
    TForm *m_mainForm = nullptr;
    bool m_creatingMainForm = false;
    bool m_windowsShown = false;
};

extern TApplication *Application;
