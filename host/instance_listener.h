// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QSocketNotifier;

// The running instance's end of the single-instance channel: a local socket that other launches
// connect to, each sending one request line and waiting for the answer. Whatever is done to it
// from outside, it keeps listening, stays small and leaves descriptors for the rest of the
// program (the clipboard's reads above all):
// - only this user's processes are heard (the peer's user id, as the kernel recorded it);
// - at most kMaxConnections are open at once: a newer one is closed at once;
// - a connection that has not sent a whole line within kRequestMs is closed;
// - a line longer than kLongestRequest bytes is refused, and no more of it is read;
// - when the process has no descriptor left, a spare one kept open for the purpose is let go to
//   accept the waiting launch and close it, so that the socket neither stops being watched nor
//   reports the same launch over and over; accepting carries on once descriptors are free.
class InstanceListener : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxConnections = 16;
    static constexpr int kRequestMs = 2000;
    static constexpr qsizetype kLongestRequest = 4096;

    // Sends an answer to the launch that made the request.
    using Reply = std::function<void(const QByteArray &answer)>;
    // Called with each request line, its newline included; the connection is closed after it.
    using Handler = std::function<void(const QByteArray &request, const Reply &reply)>;

    explicit InstanceListener(Handler handler, QObject *parent = nullptr);
    ~InstanceListener() override;

    // Listens at PATH, replacing a socket left there by an instance that died (the caller holds
    // the lock that says so). Logs why when it cannot.
    bool listen(const QString &path);

private:
    class Connection;

    // A kind of trouble that outsiders can cause at any rate: logged at most every few seconds,
    // with how many were not.
    struct LogThrottle
    {
        QElapsedTimer last;
        int unlogged = 0;
        bool due();
        QString since() const;
    };

    void acceptWaiting();
    void take(int descriptor);
    void shortOfDescriptors();
    void pauseAccepting();
    void read(Connection *connection);
    void finish(Connection *connection);

    Handler m_handler;
    QString m_path;
    int m_descriptor = -1;
    // Kept open to be let go when no other descriptor is left.
    int m_spare = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_retry;
    bool m_shortOfDescriptors = false;
    QList<Connection *> m_connections;
    LogThrottle m_otherUsers;
    LogThrottle m_tooMany;
    LogThrottle m_silent;
    LogThrottle m_tooLong;
    LogThrottle m_acceptFailed;
};
