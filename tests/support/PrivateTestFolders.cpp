#include "PrivateTestFolders.h"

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
}
