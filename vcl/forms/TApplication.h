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

    // Creates a form owned by the application window: its constructor reads its layout and
    // creates its components, hidden. The first one becomes the main form.
    template<class FormClass>
    void CreateForm(FormClass *&reference)
    {
        reference = new FormClass(applicationWindow());
        if (!m_mainForm)
            setMainForm(reference);
    }

    // Shows the main form, whole, and runs the event loop until it closes.
    int Run();

    // Replaces the error box, as tests do to see what would be shown.
    std::function<void(const Exception &E)> OnException;
    void HandleException(const Exception &E);
    void ShowException(const Exception &E);
    // The text of the error box: the message, with a full stop added when its last
    // character sorts after ".".
    static QString exceptionText(const Exception &E);

private:
    void setMainForm(TForm *form);
    void showWindows();

    struct Private;
    std::unique_ptr<Private> d;
    TForm *m_mainForm = nullptr;
};

extern TApplication *Application;
