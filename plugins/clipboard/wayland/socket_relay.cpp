// SPDX-License-Identifier: MIT
#include "socket_relay.h"
#include "socket_relay_c.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fennory {

static constexpr size_t kReadAtOnce = 64 * 1024;
// libwayland-server writes its buffer of 4 KiB whole when it fills: as much at once means a burst
// is under way. The compositor writes it at up to 180 KB/ms, and gives up on us once about
// 180 KB wait in the socket, so the thread then keeps reading without sleeping for a moment: a
// thread that sleeps between pieces may be woken a millisecond late on a busy machine.
static constexpr size_t kBurstSign = 4096;
static constexpr std::chrono::milliseconds kKeptAwake{2};
// libwayland sends at most 28 descriptors with one write; more would be a broken stream.
static constexpr int kMostFds = 64;

// The compositor's socket as libwayland finds it: WAYLAND_DISPLAY, an absolute path or a name
// in XDG_RUNTIME_DIR.
static int connectToCompositor()
{
    const char *display = std::getenv("WAYLAND_DISPLAY");
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!display || !*display)
        return -1;
    std::string path = display;
    if (path.front() != '/') {
        if (!runtime || !*runtime)
            return -1;
        path = std::string(runtime) + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

static void closeAll(std::vector<int> &fds)
{
    for (int fd : fds)
        ::close(fd);
    fds.clear();
}

std::unique_ptr<SocketRelay> SocketRelay::connect()
{
    const int compositor = connectToCompositor();
    if (compositor < 0)
        return nullptr;
    int pair[2];
    const int stop = eventfd(0, EFD_CLOEXEC);
    if (stop < 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        ::close(compositor);
        if (stop >= 0)
            ::close(stop);
        return nullptr;
    }
    return std::unique_ptr<SocketRelay>(new SocketRelay(compositor, pair[0], pair[1], stop));
}

SocketRelay::SocketRelay(int compositor, int clientEnd, int relayEnd, int stop)
    : m_compositor(compositor)
    , m_clientEnd(clientEnd)
    , m_relayEnd(relayEnd)
    , m_stop(stop)
    , m_thread([this] { run(); })
{
}

SocketRelay::~SocketRelay()
{
    const uint64_t stop = 1;
    while (::write(m_stop, &stop, sizeof stop) < 0 && errno == EINTR) { }
    m_thread.join();
    for (int fd : {m_stop, m_compositor, m_clientEnd, m_relayEnd}) {
        if (fd >= 0)
            ::close(fd);
    }
}

int SocketRelay::takeClientEnd()
{
    return std::exchange(m_clientEnd, -1);
}

void SocketRelay::run()
{
    Direction events{m_compositor, m_relayEnd, {}};
    Direction requests{m_relayEnd, m_compositor, {}};
    using Clock = std::chrono::steady_clock;
    Clock::time_point awakeUntil;
    // Ends when libwayland has closed its end, or once what the compositor said before it went
    // has been handed on.
    while (!requests.fromEnded && !(events.fromEnded && events.held.empty())) {
        short compositorEvents = 0;
        if (!events.fromEnded) {
            // Past the bound the compositor waits, and may give up on us: that is noticed as a loss.
            compositorEvents = short((events.heldBytes < kHeldMost ? POLLIN : 0) | (requests.held.empty() ? 0 : POLLOUT));
        }
        pollfd ready[3] = {{compositorEvents ? m_compositor : -1, compositorEvents, 0},
                           {m_relayEnd, short(POLLIN | (events.held.empty() ? 0 : POLLOUT)), 0},
                           {m_stop, POLLIN, 0}};
        const size_t requestsBefore = requests.heldBytes;
        if (::poll(ready, 3, Clock::now() < awakeUntil ? 0 : -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (ready[2].revents != 0)
            break;
        if ((ready[0].revents & POLLOUT) && !send(requests))
            events.fromEnded = true;
        // A request may be answered with a burst: a new device is told the clipboard's types.
        if (requests.held.empty() && requestsBefore > 0)
            awakeUntil = Clock::now() + kKeptAwake;
        const size_t heldBefore = events.heldBytes;
        if ((ready[0].revents & (POLLIN | POLLHUP | POLLERR)) && !receive(events))
            events.fromEnded = true;
        if (events.heldBytes >= heldBefore + kBurstSign)
            awakeUntil = Clock::now() + kKeptAwake;
        if ((ready[1].revents & POLLOUT) && !send(events))
            break;
        if ((ready[1].revents & (POLLIN | POLLHUP | POLLERR)) && !receive(requests))
            requests.fromEnded = true;
        // Requests to a compositor that has gone go nowhere.
        if (events.fromEnded) {
            for (Chunk &chunk : requests.held)
                closeAll(chunk.fds);
            requests.held.clear();
            requests.heldBytes = 0;
        }
    }
    for (Direction *direction : {&events, &requests}) {
        for (Chunk &chunk : direction->held)
            closeAll(chunk.fds);
    }
    // libwayland reads the end of the stream as the compositor gone.
    ::close(std::exchange(m_relayEnd, -1));
}

bool SocketRelay::receive(Direction &direction)
{
    char buffer[kReadAtOnce];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMostFds)];
    iovec piece{buffer, sizeof buffer};
    msghdr message{};
    message.msg_iov = &piece;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got;
    do {
        got = ::recvmsg(direction.from, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK;
    Chunk chunk;
    for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS)
            continue;
        const size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        const auto *fds = reinterpret_cast<const int *>(CMSG_DATA(header));
        for (size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, fds + i, sizeof fd);
            chunk.fds.push_back(fd);
        }
    }
    // Descriptors the kernel had to drop would leave the messages that name them wrong.
    if (got == 0 || (message.msg_flags & MSG_CTRUNC)) {
        closeAll(chunk.fds);
        return false;
    }
    chunk.bytes.assign(buffer, buffer + got);
    direction.heldBytes += size_t(got);
    direction.held.push_back(std::move(chunk));
    return true;
}

bool SocketRelay::send(Direction &direction)
{
    while (!direction.held.empty()) {
        Chunk &chunk = direction.held.front();
        iovec piece{chunk.bytes.data() + chunk.sent, chunk.bytes.size() - chunk.sent};
        msghdr message{};
        message.msg_iov = &piece;
        message.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMostFds)];
        if (!chunk.fds.empty()) {
            const size_t size = sizeof(int) * chunk.fds.size();
            message.msg_control = control;
            message.msg_controllen = CMSG_SPACE(size);
            cmsghdr *header = CMSG_FIRSTHDR(&message);
            header->cmsg_level = SOL_SOCKET;
            header->cmsg_type = SCM_RIGHTS;
            header->cmsg_len = CMSG_LEN(size);
            std::memcpy(CMSG_DATA(header), chunk.fds.data(), size);
        }
        const ssize_t sent = ::sendmsg(direction.to, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        // The receiver holds its own copies now.
        closeAll(chunk.fds);
        chunk.sent += size_t(sent);
        direction.heldBytes -= size_t(sent);
        if (chunk.sent == chunk.bytes.size())
            direction.held.pop_front();
    }
    return true;
}

} // namespace fennory

int socket_relay_connect_for_process(void)
{
    // Never deleted: it ends its thread once libwayland closes its end.
    fennory::SocketRelay *relay = fennory::SocketRelay::connect().release();
    return relay ? relay->takeClientEnd() : -1;
}
