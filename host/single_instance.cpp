// SPDX-License-Identifier: MIT
#include "single_instance.h"

#include "channel_folder.h"
#include "core/debug_log.h"
#include "peer_user.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <unistd.h>

static const QByteArray kReopen = "reopen\n";
static const QByteArray kQuit = "quit\n";
static const QByteArray kPause = "pause\n";
static const QByteArray kResume = "resume\n";
static const QByteArray kClean = "clean\n";
static const QByteArray kRestore = "restore\n";
static const QByteArray kAcknowledged = "ok\n";
// How long a launch tries to reach the instance holding the lock: it covers the moment between
// that instance taking the lock and listening. Then how long it waits for the answer, which
// comes once that instance's event loop runs.
static constexpr int kReachMs = 3000;
static constexpr int kAnswerMs = 5000;
// A quit request looks for a running instance only briefly: with none, it answers at once.
static constexpr int kQuitReachMs = 500;
// An answer is one short line; a longer one is no answer.
static constexpr qint64 kLongestAnswer = 64;

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
    , m_listener([this](const QByteArray &request, const InstanceListener::Reply &reply) { answer(request, reply); })
{
}

SingleInstance::Start SingleInstance::start()
{
    const std::optional<QString> folder = channelFolder();
    if (!folder)
        return Start::run;
    m_socketPath = channelSocketPath(*folder);
    const QString lockPath = channelLockPath(*folder);
    // Something else in the lock's place (a folder, say) can never be a held lock.
    if (const QFileInfo lockInfo(lockPath); lockInfo.exists() && !lockInfo.isFile()) {
        qCWarning(lcPlatform).noquote() << lockPath << "is not a file; running without the single-instance channel";
        return Start::run;
    }
    m_lock = std::make_unique<QLockFile>(lockPath);
    // Never stale by age: only a lock whose process is gone is.
    m_lock->setStaleLockTime(0);
    // tryLock takes over a lock whose process died.
    if (!m_lock->tryLock()) {
        if (m_lock->error() != QLockFile::LockFailedError) {
            qCWarning(lcPlatform) << "cannot create the single-instance lock; running without it";
            return Start::run;
        }
        switch (ask(m_socketPath, kReopen, kReachMs)) {
        case Reach::acknowledged:
            qCInfo(lcPlatform) << "Fennory is already running; asked it to show its window";
            return Start::handedOver;
        case Reach::unanswered:
            qCWarning(lcPlatform) << "the running instance took the request but did not answer";
            return Start::failed;
        case Reach::nobodyListens:
            break;
        }
        // The lock's owner looks alive, yet nobody listens behind it: its process id went to
        // another program of the same name, say. The lock is stale after all.
        qCWarning(lcPlatform) << "nobody listens behind the single-instance lock; taking it over";
        if (!m_lock->removeStaleLockFile() || !m_lock->tryLock()) {
            qCWarning(lcPlatform) << "could not take over the single-instance lock";
            return Start::failed;
        }
    }
    // The lock is ours, so a socket file there is left from an instance that died.
    m_listener.listen(m_socketPath);
    return Start::run;
}

SingleInstance::QuitAnswer SingleInstance::askRunningInstance(Request request)
{
    const std::optional<QString> folder = channelFolder();
    if (!folder)
        return QuitAnswer::notRunning;
    const QByteArray line = request == Request::quit ? kQuit
        : request == Request::pause                  ? kPause
        : request == Request::resume                 ? kResume
        : request == Request::restore                ? kRestore
                                                     : kClean;
    switch (ask(channelSocketPath(*folder), line, kQuitReachMs)) {
    case Reach::acknowledged:
        return QuitAnswer::quitting;
    case Reach::unanswered:
        return QuitAnswer::unanswered;
    case Reach::nobodyListens:
        break;
    }
    return QuitAnswer::notRunning;
}

SingleInstance::Reach SingleInstance::ask(const QString &socketPath, const QByteArray &request, int reachMs)
{
    const QDeadlineTimer reach(reachMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(int(reach.remainingTime())))
            break;
        if (reach.hasExpired())
            return Reach::nobodyListens;
        // Refused at once: the instance holding the lock is not listening yet.
        QThread::msleep(50);
    }
    if (const std::optional<uid_t> server = peerUserId(int(socket.socketDescriptor())); server != ::geteuid()) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("%1 is served by user id %2, not by this user; it is not asked")
                   .arg(socketPath, server ? QString::number(*server) : QStringLiteral("unknown"));
        return Reach::nobodyListens;
    }
    socket.setReadBufferSize(kLongestAnswer);
    const QDeadlineTimer answer(kAnswerMs);
    socket.write(request);
    if (!socket.waitForBytesWritten(int(answer.remainingTime())))
        return Reach::unanswered;
    while (!socket.canReadLine()) {
        if (socket.bytesAvailable() >= kLongestAnswer || !socket.waitForReadyRead(int(answer.remainingTime())))
            return Reach::unanswered;
    }
    return socket.readLine() == kAcknowledged ? Reach::acknowledged : Reach::unanswered;
}

void SingleInstance::answer(const QByteArray &request, const InstanceListener::Reply &reply)
{
    if (request == kReopen) {
        qCInfo(lcPlatform) << "another launch asked to reopen the window";
        emit reopenRequested();
        reply(kAcknowledged);
    } else if (request == kQuit) {
        qCInfo(lcPlatform) << "another launch asked Fennory to quit";
        // Acknowledged first: the orderly exit ends this process on a later turn.
        reply(kAcknowledged);
        emit quitRequested();
    } else if (request == kPause || request == kResume || request == kClean || request == kRestore) {
        qCInfo(lcPlatform).noquote() << "another launch asked to" << request.trimmed();
        // Acknowledged first: the request is carried out on later turns, and its outcome logged.
        reply(kAcknowledged);
        if (request == kClean)
            emit cleanRequested();
        else if (request == kRestore)
            emit restoreRequested();
        else
            emit pauseRequested(request == kPause);
    } else {
        qCWarning(lcPlatform) << "another launch sent a request Fennory does not know; it is not answered";
    }
}
