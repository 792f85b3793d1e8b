#include "PrivateTestFolders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>

PrivateTestFolders::PrivateTestFolders()
    : m_folder(QDir::tempPath() + QStringLiteral("/zhutkomer-test-XXXXXX"))
{
    if (!m_folder.isValid())
        qFatal("no temporary folder for the test: %s", qPrintable(m_folder.errorString()));
    // QTemporaryDir makes it the user's alone, as a runtime folder must be.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folder.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_folder.filePath(QStringLiteral("cache"))));
    // No test asks for a session bus. Without an address, Qt's accessibility bridge has
    // libdbus start one for the test's X display through dbus-launch, where Debian's
    // dbus-x11 is installed: a dbus-daemon left running and ~/.dbus/session-bus/ written.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("disabled:"));
}
