// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QSocketNotifier;

namespace fennory {

// Reads one pipe to its end without blocking: each piece goes to the sink as it arrives. It
// ends when the writer closes the pipe, at the deadline, past the size cap, or when given up;
// the pipe is closed then.
class PipeReader : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Reading, Complete, TooLarge, TimedOut, GivenUp, Failed };
    using Sink = std::function<void(QByteArrayView)>;

    // Takes `fd` over; it must be non-blocking.
    PipeReader(int fd, QDeadlineTimer deadline, qsizetype sizeCap, Sink sink);
    ~PipeReader() override;

    Outcome outcome() const { return m_outcome; }
    qsizetype size() const { return m_size; } // bytes read so far
    void giveUp() { finish(Outcome::GivenUp); }

    // The outcome, once the read has ended.
    QCoro::Task<Outcome> finished();

signals:
    void ended();

private:
    void readAvailable();
    void finish(Outcome outcome);

    int m_fd;
    qsizetype m_sizeCap;
    qsizetype m_size = 0;
    Sink m_sink;
    QSocketNotifier *m_notifier;
    QTimer m_deadline;
    Outcome m_outcome = Outcome::Reading;
};

// Serves one request for what we put on the clipboard: writes `bytes` to `fd` without
// blocking and closes it when done, when the reader leaves, or at the deadline; then deletes
// itself. A reader that stalls or leaves costs nothing meanwhile. SIGPIPE must be ignored.
class PipeWriter : public QObject
{
    Q_OBJECT
public:
    PipeWriter(int fd, QByteArray bytes, std::chrono::milliseconds deadline, QObject *parent);
    ~PipeWriter() override;

private:
    void writeAvailable();

    int m_fd;
    QByteArray m_bytes;
    qsizetype m_written = 0;
    QSocketNotifier *m_notifier;
    QTimer m_deadline;
};

// Opens a close-on-exec pipe for a read: {read end, write end}, or {-1, -1}. Only the read end,
// ours, is non-blocking; the write end is handed to the owner as an ordinary blocking one.
std::pair<int, int> openPipe();

} // namespace fennory
