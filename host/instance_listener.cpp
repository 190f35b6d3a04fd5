// SPDX-License-Identifier: MIT
#include "instance_listener.h"

#include "channel_folder.h"
#include "core/debug_log.h"
#include "peer_user.h"

#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kBacklog = 64;
// How long accepting rests when the spare descriptor could not be had back.
constexpr int kRetryMs = 250;
constexpr qint64 kLogEveryMs = 5000;

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Close-on-exec, so that programs started from here do not inherit the channel, and
// non-blocking, so that nobody on the other end can hold the event loop.
void makeOwnAndNonBlocking(int descriptor)
{
    ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
#if defined(SO_NOSIGPIPE)
    // Where send() has no MSG_NOSIGNAL: a launch that went away must not end this process.
    const int on = 1;
    ::setsockopt(descriptor, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
}

int acceptDescriptor(int listening)
{
    const int descriptor = ::accept(listening, nullptr, nullptr);
    if (descriptor >= 0)
        makeOwnAndNonBlocking(descriptor);
    return descriptor;
}

int openSpare() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

void sendAnswer(int descriptor, const QByteArray &data)
{
#if defined(MSG_NOSIGNAL)
    constexpr int flags = MSG_NOSIGNAL;
#else
    constexpr int flags = 0;
#endif
    // Answers are a few bytes, which a connection just opened always has room for.
    if (::send(descriptor, data.constData(), size_t(data.size()), flags) != data.size())
        qCInfo(lcPlatform) << "the launch that asked went away before its answer";
}

} // namespace

class InstanceListener::Connection : public QObject
{
public:
    Connection(int descriptor, QObject *parent)
        : QObject(parent)
        , descriptor(descriptor)
        , notifier(descriptor, QSocketNotifier::Read)
    {
        deadline.setSingleShot(true);
    }
    ~Connection() override { close(); }

    void close()
    {
        notifier.setEnabled(false);
        deadline.stop();
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = -1;
    }

    int descriptor;
    QSocketNotifier notifier;
    QTimer deadline;
    QByteArray line;
};

bool InstanceListener::LogThrottle::due()
{
    if (last.isValid() && !last.hasExpired(kLogEveryMs)) {
        ++unlogged;
        return false;
    }
    last.start();
    return true;
}

QString InstanceListener::LogThrottle::since() const
{
    return unlogged == 0 ? QString() : QStringLiteral(" (and %1 more since the last such line)").arg(unlogged);
}

InstanceListener::InstanceListener(Handler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (m_spare < 0)
            m_spare = openSpare();
        m_notifier->setEnabled(true);
        acceptWaiting();
    });
}

InstanceListener::~InstanceListener()
{
    qDeleteAll(m_connections);
    if (m_descriptor >= 0) {
        delete m_notifier;
        ::close(m_descriptor);
        ::unlink(QFile::encodeName(m_path).constData());
    }
    if (m_spare >= 0)
        ::close(m_spare);
}

bool InstanceListener::listen(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    if (name.size() > longestSocketPath()) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("cannot listen for other launches: the socket path %1 is %2 "
                                                         "bytes long, over the limit of %3")
                                               .arg(path)
                                               .arg(name.size())
                                               .arg(longestSocketPath());
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (descriptor < 0) {
        qCWarning(lcPlatform).noquote() << "cannot listen for other launches:" << systemError();
        return false;
    }
    makeOwnAndNonBlocking(descriptor);
    ::unlink(name.constData());
    if (::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::chmod(name.constData(), 0600) != 0 || ::listen(descriptor, kBacklog) != 0) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("cannot listen for other launches at %1: %2").arg(path, systemError());
        ::close(descriptor);
        return false;
    }
    m_path = path;
    m_descriptor = descriptor;
    m_spare = openSpare();
    m_notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InstanceListener::acceptWaiting);
    return true;
}

void InstanceListener::acceptWaiting()
{
    // A batch at a time: launches that keep coming do not hold the event loop, and the socket
    // reports the rest on its next turn.
    for (int accepted = 0; accepted < kBacklog;) {
        const int descriptor = acceptDescriptor(m_descriptor);
        if (descriptor >= 0) {
            if (m_shortOfDescriptors) {
                m_shortOfDescriptors = false;
                qCInfo(lcPlatform) << "descriptors are free again: accepting other launches";
            }
            if (m_spare < 0)
                m_spare = openSpare();
            take(descriptor);
            ++accepted;
            continue;
        }
        switch (errno) {
        case EINTR:
        case ECONNABORTED:
            continue;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            shortOfDescriptors();
            return;
        default:
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            if (m_acceptFailed.due())
                qCWarning(lcPlatform).noquote() << "cannot accept another launch:" << systemError() + m_acceptFailed.since();
            pauseAccepting();
            return;
        }
    }
}

void InstanceListener::shortOfDescriptors()
{
    if (!m_shortOfDescriptors) {
        m_shortOfDescriptors = true;
        qCWarning(lcPlatform) << "no descriptor left to accept another launch (too many open files): launches are"
                              << "turned away until some are free";
    }
    if (m_spare < 0) {
        pauseAccepting();
        return;
    }
    ::close(m_spare);
    const int descriptor = acceptDescriptor(m_descriptor);
    if (descriptor >= 0)
        ::close(descriptor);
    m_spare = openSpare();
    // Without the spare the waiting launch stays queued and the socket keeps reporting it.
    if (m_spare < 0)
        pauseAccepting();
}

void InstanceListener::pauseAccepting()
{
    m_notifier->setEnabled(false);
    m_retry.start(kRetryMs);
}

void InstanceListener::take(int descriptor)
{
    const std::optional<uid_t> peer = peerUserId(descriptor);
    if (!peer || *peer != ::geteuid()) {
        if (m_otherUsers.due())
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("refused a connection from user id %1: only this user's launches are answered%2")
                       .arg(peer ? QString::number(*peer) : QStringLiteral("unknown"), m_otherUsers.since());
        ::close(descriptor);
        return;
    }
    if (m_connections.size() >= kMaxConnections) {
        if (m_tooMany.due())
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("closed a connection from another launch: %1 are open already%2")
                       .arg(kMaxConnections)
                       .arg(m_tooMany.since());
        ::close(descriptor);
        return;
    }
    auto *connection = new Connection(descriptor, this);
    m_connections.append(connection);
    connect(&connection->notifier, &QSocketNotifier::activated, this, [this, connection] { read(connection); });
    connect(&connection->deadline, &QTimer::timeout, this, [this, connection] {
        if (m_silent.due())
            qCInfo(lcPlatform).noquote() << QStringLiteral("closed a connection that sent no request within %1 ms%2")
                                                .arg(kRequestMs)
                                                .arg(m_silent.since());
        finish(connection);
    });
    connection->deadline.start(kRequestMs);
}

void InstanceListener::read(Connection *connection)
{
    char chunk[1024];
    for (;;) {
        const qsizetype room = kLongestRequest - connection->line.size();
        const ssize_t got = ::recv(connection->descriptor, chunk, size_t(std::min<qsizetype>(sizeof chunk, room)), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // Gone, or ended without a whole request.
        if (got <= 0) {
            finish(connection);
            return;
        }
        connection->line.append(chunk, got);
        if (const qsizetype end = connection->line.indexOf('\n'); end >= 0) {
            const int descriptor = connection->descriptor;
            m_handler(connection->line.left(end + 1), [descriptor](const QByteArray &answer) { sendAnswer(descriptor, answer); });
            finish(connection);
            return;
        }
        if (connection->line.size() >= kLongestRequest) {
            if (m_tooLong.due())
                qCWarning(lcPlatform).noquote()
                    << QStringLiteral("refused a request longer than %1 bytes and closed its connection%2")
                           .arg(kLongestRequest)
                           .arg(m_tooLong.since());
            finish(connection);
            return;
        }
    }
}

void InstanceListener::finish(Connection *connection)
{
    m_connections.removeOne(connection);
    connection->close();
    // Later: this may run inside the connection's own notifier.
    connection->deleteLater();
}
