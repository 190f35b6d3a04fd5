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
}

QCoro::Task<> FreedesktopNotifications::initialise(NotificationSettings)
{
    // The settings are presentation choices this protocol has no say in; the capabilities
    // only help whoever reads the log.
    const QDBusReply<QStringList> capabilities = co_await callServer("GetCapabilities");
    if (capabilities.isValid())
        qCInfo(lcPlatform).noquote() << "notification server capabilities:" << capabilities.value().join(QLatin1Char(' '));
    else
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

QCoro::Task<> FreedesktopNotifications::post(int id, QString title, QString body)
{
    const quint64 clearsBefore = m_clears;
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral(FENNORY_APP_ID)}};
    const QDBusPendingCall call = callServer("Notify",
                                             {QStringLiteral(FENNORY_APP_NAME), 0u, QStringLiteral(FENNORY_APP_ID), title,
                                              body, QStringList(), hints, -1});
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
}

} // namespace fennory
