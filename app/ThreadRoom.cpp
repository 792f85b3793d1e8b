#include "ThreadRoom.h"

#include <system_error>
#include <thread>

namespace ThreadRoom {

QString problem()
{
    try {
        std::thread([] {}).join();
    } catch (const std::system_error &error) {
        return QStringLiteral("the accessibility bus's thread cannot start: %1 (too many processes and threads "
                              "of the user's, ulimit -u)").arg(QString::fromLocal8Bit(error.code().message()));
    }
    return {};
}

} // namespace ThreadRoom
