// SPDX-License-Identifier: MIT
#include "session_bus_probe.h"

#include "core/debug_log.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The first Unix-socket address of a D-Bus address list ("unix:path=..." or
// "unix:abstract=..."), as a socket address; its length is 0 when there is none.
struct UnixAddress
{
    sockaddr_un address{};
    socklen_t length = 0;
};

UnixAddress firstUnixAddress(const QByteArray &addresses)
{
    UnixAddress found;
    for (const QByteArray &entry : addresses.split(';')) {
        if (!entry.startsWith("unix:"))
            continue;
        for (const QByteArray &pair : entry.mid(5).split(',')) {
            const bool path = pair.startsWith("path=");
            const bool abstract = pair.startsWith("abstract=");
            if (!path && !abstract)
                continue;
            const QByteArray name = QByteArray::fromPercentEncoding(pair.mid(pair.indexOf('=') + 1));
            const qsizetype offset = abstract ? 1 : 0; // an abstract name starts with a NUL byte
            if (name.isEmpty() || name.size() + offset >= qsizetype(sizeof found.address.sun_path))
                return found;
            found.address.sun_family = AF_UNIX;
            std::memcpy(found.address.sun_path + offset, name.constData(), size_t(name.size()));
            found.length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + name.size() + (abstract ? 0 : 1));
            return found;
        }
    }
    return found;
}

// Waits for `events` on `socket` until the deadline; false when it passed.
bool waitFor(int socket, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd polled{socket, events, 0};
        const int ready = ::poll(&polled, 1, int(deadline.remainingTime()));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

enum class Probe { answers, silent, unreachable };

// Opens a connection and starts the authentication every client begins with; any answer, even
// a refusal, shows that the bus talks.
Probe probe(const UnixAddress &target, const QDeadlineTimer &deadline)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return Probe::unreachable;
    const auto result = [&] {
        if (::connect(socket, reinterpret_cast<const sockaddr *>(&target.address), target.length) != 0) {
            // On a Unix socket: the bus's queue of connections it has not accepted is full.
            if (errno == EAGAIN)
                return Probe::silent;
            if (errno != EINPROGRESS)
                return Probe::unreachable;
            if (!waitFor(socket, POLLOUT, deadline))
                return Probe::silent;
        }
        const QByteArray greeting = QByteArray(1, '\0') + "AUTH EXTERNAL "
            + QByteArray::number(::getuid()).toHex() + "\r\n";
        if (::send(socket, greeting.constData(), size_t(greeting.size()), MSG_NOSIGNAL) != greeting.size())
            return Probe::unreachable;
        if (!waitFor(socket, POLLIN, deadline))
            return Probe::silent;
        return Probe::answers;
    }();
    ::close(socket);
    return result;
}

} // namespace

bool keepSessionBusIfItAnswers(std::chrono::milliseconds deadline)
{
    const UnixAddress target = firstUnixAddress(qgetenv("DBUS_SESSION_BUS_ADDRESS"));
    if (target.length == 0 || probe(target, QDeadlineTimer(deadline)) != Probe::silent)
        return true;
    qCWarning(lcPlatform) << "the session bus does not answer; running without it:"
                                   << "no status-bar icon, notifications or accessibility";
    // Not unset: without an address, the bus library would start a bus of its own.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
    return false;
}
