// Start-up and shutdown: the application, its title, the one window from its stored
// layout, and the event loop until that window closes.
#include "AccessibleFactory.h"
#include "CommandLine.h"
#include "DescriptorLimit.h"
#include "Exception.h"
#include "FontConfigurationLoader.h"
#include "PlatformChoice.h"
#include "PlatformStartGuard.h"
#include "PlatformTranslations.h"
#include "RuntimeDirectory.h"
#include "ScaleFactor.h"
#include "SessionBus.h"
#include "StandardDescriptors.h"
#include "TApplication.h"
#include "ThreadRoom.h"
#include "Unit1.h"
#include "UsableDisplay.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    StandardDescriptors::openClosedOnes();
    if (const CommandLine::Request request = CommandLine::request(argc, argv); request != CommandLine::Request::Run)
        return CommandLine::answer(request);
    if (!DescriptorLimit::ensure())
        return 1;
    RuntimeDirectory::settle();
    SessionBus::settle();
    ScaleFactor::settle();

    // Started once the environment is settled: the configuration reads the environment on
    // its own thread, where setting a variable meanwhile would pull the list from under it.
    // It is read while the X server is asked, which sets nothing.
    FontConfigurationLoader fontConfiguration;
    if (PlatformChoice::choose() == PlatformChoice::Outcome::DisplaySilent) {
        std::fprintf(stderr, "zhutkomer: the X display %s does not answer\n", qgetenv("DISPLAY").constData());
        return 1;
    }
    // Qt is shown only the program's name and the platform chosen for it, none of the
    // program's own arguments.
    QByteArray platform = PlatformChoice::platform();
    char platformOption[] = "-platform";
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr, nullptr, nullptr};
    if (!platform.isEmpty()) {
        qtArgv[qtArgc++] = platformOption;
        qtArgv[qtArgc++] = platform.data();
    }
    PlatformStartGuard startGuard;
    QApplication qtApplication(qtArgc, qtArgv);
    startGuard.started();
    if (const QString problem = UsableDisplay::problem(); !problem.isEmpty()) {
        std::fprintf(stderr, "zhutkomer: %s\n", qPrintable(problem));
        return 1;
    }
    fontConfiguration.wait();
    if (const QString problem = ThreadRoom::problem(); !problem.isEmpty()) {
        std::fprintf(stderr, "zhutkomer: %s\n", qPrintable(problem));
        return 1;
    }

    // Lets the desktop match the window to its menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.zhutkomer"));
    AccessibleFactory::install();
    // The menus and buttons that Qt draws speak the user's language, as the platform's do.
    const PlatformTranslations translations(QLocale::system());
    TApplication application;
    application.setTitle(QString::fromStdString(TForm1::questionnaire().texts.title));
    try {
        application.CreateForm(Form1);
    } catch (const Exception &error) {
        std::fprintf(stderr, "zhutkomer: the window cannot be created: %s\n", error.what());
        return 1;
    }
    return application.Run();
}
