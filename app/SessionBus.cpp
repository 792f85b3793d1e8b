#include "SessionBus.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace SessionBus {

void preventAutolaunch()
{
#ifdef Q_OS_UNIX
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtimeDirectory = qgetenv("XDG_RUNTIME_DIR");
    struct stat userBus {};
    if (!runtimeDirectory.isEmpty() && stat((runtimeDirectory + "/bus").constData(), &userBus) == 0
        && S_ISSOCK(userBus.st_mode))
        return;
    // An address of no transport: connecting fails at once, quietly, and nothing is started.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("disabled:"));
#endif
}

} // namespace SessionBus
