#include "SessionBus.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace SessionBus {

#ifdef Q_OS_UNIX
namespace {

constexpr int answerMilliseconds = 500;

// The socket of the first address libdbus tries, where it is a Unix socket by path or in
// the abstract namespace ("unix:path=/run/user/1000/bus", "unix:abstract=/tmp/dbus-x,guid=..").
std::optional<sockaddr_un> unixSocketOf(const QByteArray &addresses)
{
    const QByteArray first = addresses.split(';').constFirst();
    if (!first.startsWith("unix:"))
        return std::nullopt;
    for (const QByteArray &pair : first.mid(5).split(',')) {
        const bool abstract = pair.startsWith("abstract=");
        if (!abstract && !pair.startsWith("path="))
            continue;
        const QByteArray name = QByteArray::fromPercentEncoding(pair.mid(pair.indexOf('=') + 1));
        sockaddr_un socketAddress{};
        socketAddress.sun_family = AF_UNIX;
        // The abstract namespace is marked by a leading zero byte.
        const qsizetype offset = abstract ? 1 : 0;
        if (name.isEmpty() || name.size() + offset >= qsizetype(sizeof socketAddress.sun_path))
            return std::nullopt;
        std::memcpy(socketAddress.sun_path + offset, name.constData(), name.size());
        return socketAddress;
    }
    return std::nullopt;
}

// Whether the socket answers: refuses the connection, closes it, or replies to an empty
// authentication request (a bus rejects it, naming the ways it takes) within the bound.
bool answers(const sockaddr_un &socketAddress)
{
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return true;
    const auto *address = reinterpret_cast<const sockaddr *>(&socketAddress);
    const bool abstract = socketAddress.sun_path[0] == '\0';
    const socklen_t length = abstract ? socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::strlen(socketAddress.sun_path + 1))
                                      : socklen_t(sizeof socketAddress);
    bool answered = true;
    if (connect(descriptor, address, length) == 0) {
        // The credentials byte that starts every connection, then the request.
        const char request[] = "\0AUTH\r\n";
        pollfd reply{descriptor, POLLIN, 0};
        char buffer[64];
        answered = send(descriptor, request, sizeof request - 1, MSG_NOSIGNAL) < 0
            || (poll(&reply, 1, answerMilliseconds) == 1 && read(descriptor, buffer, sizeof buffer) >= 0);
    } else {
        // A full queue of connections nobody takes.
        answered = errno != EAGAIN;
    }
    close(descriptor);
    return answered;
}

bool isSocket(const QByteArray &path)
{
    struct stat status {};
    return stat(path.constData(), &status) == 0 && S_ISSOCK(status.st_mode);
}

} // namespace
#endif

void settle()
{
#ifdef Q_OS_UNIX
    QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) {
        const QByteArray userBus = qgetenv("XDG_RUNTIME_DIR") + "/bus";
        if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && isSocket(userBus))
            address = "unix:path=" + userBus;
    }
    const std::optional<sockaddr_un> socketAddress = unixSocketOf(address);
    if (!address.isEmpty() && (!socketAddress || answers(*socketAddress)))
        return;
    // An address of no transport: connecting fails at once, quietly, and nothing is started.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("disabled:"));
#endif
}

} // namespace SessionBus
