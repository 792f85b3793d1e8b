#include "SessionBus.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

#include <netdb.h>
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

// What libdbus meets at one address of the list, which it tries in order.
enum class Reach {
    // It fails there at once and goes on to the next: nothing listens, or the address is
    // one to listen on, of another system, or malformed.
    Passed,
    // The bus that libdbus keeps.
    Answers,
    // It connects and then waits for a reply that never comes.
    Silent,
    // libdbus would start a program there: dbus-launch, or the command of "unixexec:".
    StartsProgram,
};

struct Address
{
    QByteArray transport;
    QMap<QByteArray, QByteArray> keys;
};

// "unix:path=/run/user/1000/bus;tcp:host=localhost,port=4000": the values percent-encoded.
QList<Address> addressesOf(const QByteArray &text)
{
    QList<Address> addresses;
    for (const QByteArray &entry : text.split(';')) {
        const qsizetype colon = entry.indexOf(':');
        if (colon <= 0)
            continue;
        Address address{entry.left(colon), {}};
        for (const QByteArray &pair : entry.mid(colon + 1).split(',')) {
            const qsizetype equals = pair.indexOf('=');
            if (equals > 0)
                address.keys.insert(pair.left(equals), QByteArray::fromPercentEncoding(pair.mid(equals + 1)));
        }
        addresses.append(address);
    }
    return addresses;
}

class Socket
{
public:
    explicit Socket(int family) : m_descriptor(socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
    ~Socket()
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;

    bool isOpen() const { return m_descriptor >= 0; }

    // Refused, connected, or silent: a full queue of connections nobody takes (a Unix
    // socket says so at once) or a host that drops the request (still pending at the bound).
    Reach connectTo(const sockaddr *address, socklen_t length) const
    {
        if (connect(m_descriptor, address, length) == 0)
            return Reach::Answers;
        if (errno == EAGAIN)
            return Reach::Silent;
        if (errno != EINPROGRESS)
            return Reach::Passed;
        pollfd writable{m_descriptor, POLLOUT, 0};
        if (poll(&writable, 1, answerMilliseconds) != 1)
            return Reach::Silent;
        int error = 0;
        socklen_t size = sizeof error;
        getsockopt(m_descriptor, SOL_SOCKET, SO_ERROR, &error, &size);
        return error == 0 ? Reach::Answers : Reach::Passed;
    }

    // Whether the bus replies to an empty authentication request (it rejects it, naming the
    // ways it takes) or closes the connection within the bound. preamble: what the
    // transport sends first, before the credentials byte that starts every connection.
    Reach askAuthentication(const QByteArray &preamble) const
    {
        const QByteArray request = preamble + QByteArray("\0AUTH\r\n", 7);
        if (send(m_descriptor, request.constData(), std::size_t(request.size()), MSG_NOSIGNAL) < 0)
            return Reach::Answers;
        pollfd reply{m_descriptor, POLLIN, 0};
        char buffer[64];
        if (poll(&reply, 1, answerMilliseconds) == 1 && read(m_descriptor, buffer, sizeof buffer) >= 0)
            return Reach::Answers;
        return Reach::Silent;
    }

private:
    int m_descriptor;
};

Reach reach(const sockaddr *address, socklen_t length, const QByteArray &preamble = {})
{
    const Socket connection(address->sa_family);
    if (!connection.isOpen())
        return Reach::Answers;
    const Reach connected = connection.connectTo(address, length);
    return connected == Reach::Answers ? connection.askAuthentication(preamble) : connected;
}

Reach reachUnixSocket(const QByteArray &name, bool abstract)
{
    sockaddr_un socketAddress{};
    socketAddress.sun_family = AF_UNIX;
    // The abstract namespace is marked by a leading zero byte, and its name has no end mark.
    const qsizetype offset = abstract ? 1 : 0;
    if (name.isEmpty() || name.size() + offset >= qsizetype(sizeof socketAddress.sun_path))
        return Reach::Passed;
    std::memcpy(socketAddress.sun_path + offset, name.constData(), std::size_t(name.size()));
    const auto length = socklen_t(abstract ? offsetof(sockaddr_un, sun_path) + 1 + std::size_t(name.size())
                                           : sizeof socketAddress);
    return reach(reinterpret_cast<const sockaddr *>(&socketAddress), length);
}

Reach reachUnix(const QMap<QByteArray, QByteArray> &keys)
{
    if (keys.contains("path"))
        return reachUnixSocket(keys.value("path"), false);
    if (keys.contains("abstract"))
        return reachUnixSocket(keys.value("abstract"), true);
    // "dir", "tmpdir" and "runtime" name where a bus is to listen; libdbus connects to none.
    return Reach::Passed;
}

// The 16 bytes a "nonce-tcp:" bus takes before anything else, from the file it names.
std::optional<QByteArray> nonceOf(const QByteArray &path)
{
    QFile file(QFile::decodeName(path));
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray nonce = file.read(16);
    return nonce.size() == 16 ? std::optional(nonce) : std::nullopt;
}

// Each address the host name stands for in turn, as libdbus tries them: the first that
// takes the connection decides.
Reach reachTcp(const QMap<QByteArray, QByteArray> &keys, const QByteArray &preamble)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    const QByteArray family = keys.value("family");
    hints.ai_family = family == "ipv4" ? AF_INET : family == "ipv6" ? AF_INET6 : AF_UNSPEC;
    const QByteArray host = keys.value("host", "localhost");
    addrinfo *found = nullptr;
    if (!keys.contains("port") || getaddrinfo(host.constData(), keys.value("port").constData(), &hints, &found) != 0)
        return Reach::Passed;
    Reach reached = Reach::Passed;
    for (const addrinfo *each = found; each != nullptr && reached == Reach::Passed; each = each->ai_next)
        reached = reach(each->ai_addr, each->ai_addrlen, preamble);
    freeaddrinfo(found);
    return reached;
}

Reach reachNonceTcp(const QMap<QByteArray, QByteArray> &keys)
{
    const std::optional<QByteArray> nonce = nonceOf(keys.value("noncefile"));
    return nonce ? reachTcp(keys, *nonce) : Reach::Passed;
}

Reach reach(const Address &address)
{
    if (address.transport == "unix")
        return reachUnix(address.keys);
    if (address.transport == "tcp")
        return reachTcp(address.keys, {});
    if (address.transport == "nonce-tcp")
        return reachNonceTcp(address.keys);
    if (address.transport == "unixexec" || address.transport == "autolaunch")
        return Reach::StartsProgram;
    return Reach::Passed;
}

// Whether libdbus, connecting to the session bus at these addresses, neither waits long nor
// starts a program.
bool connectsSafely(const QByteArray &addresses)
{
    for (const Address &address : addressesOf(addresses)) {
        switch (reach(address)) {
        case Reach::Passed:
            continue;
        case Reach::Answers:
            return true;
        case Reach::Silent:
        case Reach::StartsProgram:
            return false;
        }
    }
    // Each fails at once; libdbus goes no further.
    return true;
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
    if (!address.isEmpty() && connectsSafely(address))
        return;
    // An address of no transport: connecting fails at once, quietly, and nothing is started.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("disabled:"));
#endif
}

} // namespace SessionBus
