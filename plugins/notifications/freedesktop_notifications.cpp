// SPDX-License-Identifier: MIT
#include "freedesktop_notifications.h"

#include "build_info.h"
#include "core/debug_log.h"

#include <QCoro/QCoroDBus>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QPointer>
#include <algorithm>

namespace fennory {

static const char *const kService = "org.freedesktop.Notifications";
static const char *const kPath = "/org/freedesktop/Notifications";
static const char *const kInterface = "org.freedesktop.Notifications";
// The key of the one action a notification of ours may offer.
static const auto kActionKey = QStringLiteral("fennory-action");

// Sends a call to the server at once. Every call goes out over the one session connection,
// so the server receives them in the order they were made.
static QDBusPendingCall callServer(const char *method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                          QLatin1String(kInterface), QLatin1String(method));
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().asyncCall(message);
}

FreedesktopNotifications::FreedesktopNotifications(QObject *parent)
    : QObject(parent)
{
    // Matched by path and interface alone, so a server that starts or restarts later is heard too.
    QDBusConnection::sessionBus().connect(QString(), QLatin1String(kPath), QLatin1String(kInterface),
                                          QStringLiteral("NotificationClosed"), this,
                                          SLOT(forgetClosed(uint, uint)));
    QDBusConnection::sessionBus().connect(QString(), QLatin1String(kPath), QLatin1String(kInterface),
                                          QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
}

QCoro::Task<> FreedesktopNotifications::initialise(NotificationSettings)
{
    // The settings are presentation choices this protocol has no say in; the capabilities
    // only help whoever reads the log.
    const QDBusReply<QStringList> capabilities = co_await callServer("GetCapabilities");
    if (capabilities.isValid()) {
        qCInfo(lcPlatform).noquote() << "notification server capabilities:" << capabilities.value().join(QLatin1Char(' '));
        m_showsActions = capabilities.value().contains(QStringLiteral("actions"));
    } else
        qCInfo(lcPlatform).noquote() << "no notification server yet:" << capabilities.error().message();
}

QCoro::Task<std::optional<bool>> FreedesktopNotifications::requestPermission(NotificationPermissions)
{
    const QDBusMessage answer = co_await callServer("GetServerInformation");
    if (answer.type() != QDBusMessage::ReplyMessage) {
        qCInfo(lcPlatform).noquote() << "no notification server:" << answer.errorMessage();
        co_return false;
    }
    const QVariantList information = answer.arguments();
    if (information.size() >= 3)
        qCInfo(lcPlatform).noquote() << "notification server:" << information[0].toString() << information[2].toString();
    co_return true;
}

QCoro::Task<bool> FreedesktopNotifications::serverShowsActions()
{
    if (!m_showsActions) {
        const QPointer<FreedesktopNotifications> self(this);
        const QDBusReply<QStringList> capabilities = co_await callServer("GetCapabilities");
        if (!self)
            co_return false;
        // A server that does not answer now is asked again with the next notification.
        if (!capabilities.isValid())
            co_return false;
        m_showsActions = capabilities.value().contains(QStringLiteral("actions"));
    }
    co_return *m_showsActions;
}

QCoro::Task<> FreedesktopNotifications::post(int id, QString title, QString body)
{
    co_await notify(id, std::move(title), std::move(body), std::nullopt);
}

QCoro::Task<> FreedesktopNotifications::postWithAction(int id, QString title, QString body, NotificationAction action)
{
    // Asked before anything is sent: a clear made meanwhile still goes out before this post.
    const QPointer<FreedesktopNotifications> self(this);
    const bool showsActions = co_await serverShowsActions();
    if (!self)
        co_return;
    std::optional<NotificationAction> shown;
    if (showsActions)
        shown = std::move(action);
    // A statement of its own: GCC 12 destroys a temporary made inside a co_await expression twice.
    QCoro::Task<> posting = notify(id, std::move(title), std::move(body), std::move(shown));
    co_await std::move(posting);
}

QCoro::Task<> FreedesktopNotifications::notify(int id, QString title, QString body, std::optional<NotificationAction> action)
{
    const quint64 clearsBefore = m_clears;
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral(FENNORY_APP_ID)}};
    const QStringList actions = action ? QStringList{kActionKey, action->label} : QStringList();
    const QDBusPendingCall call = callServer("Notify",
                                             {QStringLiteral(FENNORY_APP_NAME), 0u, QStringLiteral(FENNORY_APP_ID), title,
                                              body, actions, hints, -1});
    // The object may be gone by the time the server answers.
    const QPointer<FreedesktopNotifications> self(this);
    const QDBusReply<uint> reply = co_await call;
    if (!self)
        co_return;
    if (!reply.isValid()) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("could not post notification %1: %2").arg(id).arg(reply.error().message());
        co_return;
    }
    const uint serverId = reply.value();
    if (m_clears == clearsBefore) {
        m_open.insert(serverId);
        if (action)
            m_actions.insert(serverId, std::move(action->onChosen));
        co_return;
    }
    // A clear went out while the server was still numbering this one.
    const QDBusPendingCall close = callServer("CloseNotification", {serverId});
    const QDBusMessage closed = co_await close;
    if (closed.type() != QDBusMessage::ReplyMessage)
        qCWarning(lcPlatform).noquote() << QStringLiteral("could not close notification %1: %2").arg(id).arg(closed.errorMessage());
}

QCoro::Task<> FreedesktopNotifications::clearAll()
{
    // Posts still waiting for their server id see the count change and close themselves.
    ++m_clears;
    QList<uint> serverIds = m_open.values();
    std::sort(serverIds.begin(), serverIds.end());
    m_open.clear();
    m_actions.clear();

    // Every close goes out before any answer is awaited, so a post made right after this call
    // reaches the server after them.
    QList<QDBusPendingCall> calls;
    for (const uint serverId : serverIds)
        calls.append(callServer("CloseNotification", {serverId}));

    int failed = 0;
    QString reason;
    for (const QDBusPendingCall &call : calls) {
        const QDBusMessage answer = co_await call;
        if (answer.type() != QDBusMessage::ReplyMessage && failed++ == 0)
            reason = answer.errorMessage();
    }
    if (failed > 0)
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("could not close %1 of %2 notifications: %3").arg(failed).arg(calls.size()).arg(reason);
}

void FreedesktopNotifications::forgetClosed(uint serverId, uint)
{
    // Other programs' ids arrive here as well; they were never in the set.
    m_open.remove(serverId);
    m_actions.remove(serverId);
}

void FreedesktopNotifications::actionInvoked(uint serverId, const QString &key)
{
    // Other programs' notifications and their actions are not ours to answer.
    const auto found = m_actions.constFind(serverId);
    if (key != kActionKey || found == m_actions.constEnd())
        return;
    qCInfo(lcPlatform) << "the notification's action was chosen";
    const std::function<void()> chosen = *found;
    chosen();
}

} // namespace fennory
