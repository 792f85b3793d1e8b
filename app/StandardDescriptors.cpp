#include "StandardDescriptors.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace StandardDescriptors {

void openClosedOnes()
{
#ifdef Q_OS_UNIX
    // The lowest free number is the one that was closed: open() fills 0, 1 and 2 in order.
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        const int mode = descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY;
        if (fcntl(descriptor, F_GETFD) == -1 && open("/dev/null", mode) == -1)
            return;
    }
#endif
}

} // namespace StandardDescriptors
