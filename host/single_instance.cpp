// SPDX-License-Identifier: MIT
#include "single_instance.h"

#include "build_info.h"
#include "core/debug_log.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

static const auto kName = QStringLiteral(FENNORY_APP_ID);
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

// A folder only this user can enter: made here with mode 0700, or found so. Looked at without
// following a link, so another user cannot point it elsewhere.
static bool privateFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    return ::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 077) == 0;
}

std::optional<QString> SingleInstance::channelFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
        return QDir::cleanPath(runtime);
    // The shared temporary folder: names there can be taken by anyone, so only inside a folder
    // of our own.
    const QString folder = QDir::tempPath() + QLatin1Char('/') + kName + QLatin1Char('-') + QString::number(::getuid());
    if (!privateFolder(folder)) {
        qCWarning(lcPlatform).noquote() << folder << "is not a private folder of this user; running without the"
                                        << "single-instance channel";
        return std::nullopt;
    }
    return folder;
}

QString SingleInstance::socketPath(const QString &folder)
{
    return folder + QLatin1Char('/') + kName + QStringLiteral(".sock");
}

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *connection = m_server.nextPendingConnection())
            answer(connection);
    });
}

SingleInstance::Start SingleInstance::start()
{
    const std::optional<QString> folder = channelFolder();
    if (!folder)
        return Start::run;
    m_socketPath = socketPath(*folder);
    const QString lockPath = *folder + QLatin1Char('/') + kName + QStringLiteral(".lock");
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
    listen();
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
    switch (ask(socketPath(*folder), line, kQuitReachMs)) {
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
    const QDeadlineTimer answer(kAnswerMs);
    socket.write(request);
    if (!socket.waitForBytesWritten(int(answer.remainingTime())))
        return Reach::unanswered;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(int(answer.remainingTime())))
            return Reach::unanswered;
    }
    return socket.readLine() == kAcknowledged ? Reach::acknowledged : Reach::unanswered;
}

void SingleInstance::listen()
{
    // The lock is ours, so a socket file there is left from an instance that died.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server.listen(m_socketPath))
        qCWarning(lcPlatform).noquote() << "cannot listen for other launches:" << m_server.errorString();
}

void SingleInstance::answer(QLocalSocket *connection)
{
    connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
    connect(connection, &QLocalSocket::readyRead, this, [this, connection] {
        if (!connection->canReadLine())
            return;
        const QByteArray request = connection->readLine();
        if (request == kReopen) {
            qCInfo(lcPlatform) << "another launch asked to reopen the window";
            emit reopenRequested();
            connection->write(kAcknowledged);
            connection->flush();
        } else if (request == kQuit) {
            qCInfo(lcPlatform) << "another launch asked Fennory to quit";
            // Acknowledged first: the orderly exit ends this process on a later turn.
            connection->write(kAcknowledged);
            connection->flush();
            emit quitRequested();
        } else if (request == kPause || request == kResume || request == kClean || request == kRestore) {
            qCInfo(lcPlatform).noquote() << "another launch asked to" << request.trimmed();
            // Acknowledged first: the request is carried out on later turns, and its outcome logged.
            connection->write(kAcknowledged);
            connection->flush();
            if (request == kClean)
                emit cleanRequested();
            else if (request == kRestore)
                emit restoreRequested();
            else
                emit pauseRequested(request == kPause);
        }
        connection->disconnectFromServer();
    });
}
