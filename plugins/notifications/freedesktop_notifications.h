// SPDX-License-Identifier: MIT
#pragma once

#include "notifications/local_notifications.h"

#include <QObject>
#include <QHash>
#include <QSet>

namespace fennory {

// Notifications through the org.freedesktop.Notifications server on the session bus. The
// server numbers the notifications itself; the ids callers pass only name a post in the log.
// Every call is asynchronous, and without a server a post or clear costs one warning.
//
// Only this run's notifications can be closed: the protocol has no way to list or reach the
// notifications an earlier run of the program left on screen.
class FreedesktopNotifications : public QObject, public LocalNotifications
{
    Q_OBJECT
public:
    explicit FreedesktopNotifications(QObject *parent = nullptr);

    QCoro::Task<> initialise(NotificationSettings settings) override;
    // Nobody is asked on this desktop: the answer is whether a notification server answers.
    QCoro::Task<std::optional<bool>> requestPermission(NotificationPermissions permissions) override;
    QCoro::Task<> post(int id, QString title, QString body) override;
    // The action is offered when the server lists the "actions" capability.
    QCoro::Task<> postWithAction(int id, QString title, QString body, NotificationAction action) override;
    QCoro::Task<> clearAll() override;

private Q_SLOTS:
    void forgetClosed(uint serverId, uint reason);
    void actionInvoked(uint serverId, const QString &key);

private:
    QCoro::Task<> notify(int id, QString title, QString body, std::optional<NotificationAction> action);
    QCoro::Task<bool> serverShowsActions();

    // Whether the server shows actions, once asked.
    std::optional<bool> m_showsActions;
    // What choosing the action of each of our open notifications that offers one does.
    QHash<uint, std::function<void()>> m_actions;
    // Server ids of our notifications that have not been seen closed.
    QSet<uint> m_open;
    // Counts clears: a post whose server id arrives after a later clear is closed at once.
    quint64 m_clears = 0;
};

} // namespace fennory
