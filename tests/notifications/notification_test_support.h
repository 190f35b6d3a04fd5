// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>

// Whether some program owns org.freedesktop.Notifications on the session bus.
bool notificationServerRegistered();

// Hands on NotificationClosed as it reaches this process's session connection, for QSignalSpy.
class ClosedSignals : public QObject
{
    Q_OBJECT
public:
    ClosedSignals();

Q_SIGNALS:
    void closed(uint serverId, uint reason);

private Q_SLOTS:
    void relay(uint serverId, uint reason);
};

// The recording notification server, started by a test and stopped with this object.
class FakeNotificationServer
{
public:
    FakeNotificationServer();
    ~FakeNotificationServer();
    FakeNotificationServer(const FakeNotificationServer &) = delete;
    FakeNotificationServer &operator=(const FakeNotificationServer &) = delete;

    // True once the server owns the name.
    bool start();
    // Returns once the server has exited and the bus has dropped its name.
    bool stop();

    // The calls of `method` the server received, in order; only those from `sender` when given.
    QList<QJsonObject> calls(const QString &method, const QString &sender = {}) const;
    // The server ids those calls named or were given.
    QList<uint> ids(const QString &method, const QString &sender = {}) const;
    QList<uint> openNotifications() const;

    void holdReplies();
    void releaseReplies();
    // Closes a notification the way the server does on expiry or dismissal.
    void closeOnItsOwn(uint serverId, uint reason);

    // Returns once this process has handled every message the server sent it so far.
    void sync();

    // Another program on the bus, with its own connection.
    uint postAsAnotherClient(const QString &summary);
    void closeAsAnotherClient(uint serverId);

private:
    QTemporaryDir m_folder;
    QProcess m_process;
};
