#include "RuntimeDirectory.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace RuntimeDirectory {

#ifdef Q_OS_UNIX
namespace {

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
#endif
}

} // namespace RuntimeDirectory
