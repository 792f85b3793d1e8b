#include "RuntimeDirectory.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace RuntimeDirectory {

#ifdef Q_OS_UNIX
namespace {

// A temporary folder under which nothing can be made: Qt's fallback lands beneath it.
const char nowhere[] = "/dev/null";

QtMessageHandler passOn = nullptr;

bool isFolder(const QByteArray &path)
{
    struct stat status {};
    return !path.isEmpty() && stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// What Qt accepts as it stands: a folder, not a link, the user's own, for the user alone.
bool isPrivateFolder(const QByteArray &path)
{
    struct stat status {};
    return !path.isEmpty() && lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == geteuid() && (status.st_mode & 07777) == S_IRWXU;
}

// "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/dev/null/runtime-…'" and
// "QStandardPaths: error creating runtime directory '/dev/null/runtime-…' (…)".
bool isAboutTheFolderNowhere(const QString &message)
{
    return message.startsWith(QLatin1String("QStandardPaths: "))
        && message.contains(QLatin1String("'") + QLatin1String(nowhere) + QLatin1String("/runtime-"));
}

void dropWordsAboutNowhere(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!isAboutTheFolderNowhere(message))
        passOn(type, context, message);
}

void lookNowhere()
{
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", nowhere);
    passOn = qInstallMessageHandler(dropWordsAboutNowhere);
}

} // namespace
#endif

void settle()
{
#ifdef Q_OS_UNIX
    if (isFolder(qgetenv("XDG_RUNTIME_DIR")))
        return;
    for (const QByteArray &candidate : {"/run/user/" + QByteArray::number(geteuid()), qgetenv("HOME")}) {
        if (isPrivateFolder(candidate)) {
            qputenv("XDG_RUNTIME_DIR", candidate);
            return;
        }
    }
    lookNowhere();
#endif
}

} // namespace RuntimeDirectory
