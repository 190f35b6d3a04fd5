// SPDX-License-Identifier: MIT
#include "pipe_transfer.h"

#include <QCoro/QCoroSignal>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace fennory {

// Large enough that a big copy takes few turns of the loop, small enough that one turn is short.
static constexpr qsizetype kPiece = 256 * 1024;

std::pair<int, int> openPipe()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {-1, -1};
    // Only our end: the write end goes to the program that copied, and many write to it as they
    // get it, so a non-blocking one would end their write at the first full pipe.
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    return {fds[0], fds[1]};
}

PipeReader::PipeReader(int fd, QDeadlineTimer deadline, qsizetype sizeCap, Sink sink)
    : m_fd(fd)
    , m_sizeCap(sizeCap)
    , m_sink(std::move(sink))
    , m_notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &PipeReader::readAvailable);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish(Outcome::TimedOut); });
    m_deadline.start(std::max<qint64>(0, deadline.remainingTime()));
}

PipeReader::~PipeReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QCoro::Task<PipeReader::Outcome> PipeReader::finished()
{
    if (m_outcome == Outcome::Reading)
        co_await qCoro(this, &PipeReader::ended);
    co_return m_outcome;
}

void PipeReader::readAvailable()
{
    QByteArray piece(kPiece, Qt::Uninitialized);
    // One piece per wake-up keeps the loop turning while a large copy streams in.
    const ssize_t got = ::read(m_fd, piece.data(), piece.size());
    if (got < 0) {
        if (errno != EAGAIN && errno != EINTR)
            finish(Outcome::Failed);
        return;
    }
    if (got == 0)
        return finish(Outcome::Complete);
    m_size += got;
    if (m_size > m_sizeCap)
        return finish(Outcome::TooLarge);
    m_sink(QByteArrayView(piece.constData(), got));
}

void PipeReader::finish(Outcome outcome)
{
    if (m_outcome != Outcome::Reading)
        return;
    m_outcome = outcome;
    m_notifier->setEnabled(false);
    m_deadline.stop();
    ::close(std::exchange(m_fd, -1));
    emit ended();
}

PipeWriter::PipeWriter(int fd, QByteArray bytes, std::chrono::milliseconds deadline, QObject *parent)
    : QObject(parent)
    , m_fd(fd)
    , m_bytes(std::move(bytes))
    , m_notifier(new QSocketNotifier(fd, QSocketNotifier::Write, this))
{
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    connect(m_notifier, &QSocketNotifier::activated, this, &PipeWriter::writeAvailable);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &QObject::deleteLater);
    m_deadline.start(deadline);
}

PipeWriter::~PipeWriter()
{
    ::close(m_fd);
}

void PipeWriter::writeAvailable()
{
    const qsizetype left = std::min(kPiece, m_bytes.size() - m_written);
    const ssize_t wrote = left > 0 ? ::write(m_fd, m_bytes.constData() + m_written, size_t(left)) : 0;
    if (wrote < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (wrote > 0)
        m_written += wrote;
    // Done, or the reader left (EPIPE): either way the request is over.
    if (wrote < 0 || m_written == m_bytes.size()) {
        m_notifier->setEnabled(false);
        m_deadline.stop();
        deleteLater();
    }
}

} // namespace fennory
