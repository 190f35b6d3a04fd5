// SPDX-License-Identifier: MIT
#include "notification_test_support.h"

#include "support/process_group.h"
#include "support/run_task.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

static const QString kService = QStringLiteral("org.freedesktop.Notifications");
static const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
static const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
static const QString kControlPath = QStringLiteral("/org/fennory/tests/NotificationServer");
static const QString kControlInterface = QStringLiteral("org.fennory.tests.NotificationServer");

// Hang guard for starting and stopping helper programs.
static constexpr int kWaitMs = 10000;

bool notificationServerRegistered()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value();
}

ClosedSignals::ClosedSignals()
{
    QDBusConnection::sessionBus().connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                                          SLOT(relay(uint, uint)));
}

void ClosedSignals::relay(uint serverId, uint reason)
{
    emit closed(serverId, reason);
}

// A connection of its own, so that the server sees a second client.
static QDBusConnection anotherClient()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("another-client"));
}

// Fails the running test when the server did not answer; the caller's checks then fail as well.
static QDBusMessage checked(const QDBusMessage &answer)
{
    if (answer.type() != QDBusMessage::ReplyMessage)
        QTest::qFail(qPrintable(QStringLiteral("notification server call failed: ") + answer.errorMessage()), __FILE__,
                     __LINE__);
    return answer;
}

static QDBusMessage callControl(const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kControlPath, kControlInterface, method);
    call.setArguments(arguments);
    return checked(anotherClient().call(call));
}

FakeNotificationServer::FakeNotificationServer() = default;

FakeNotificationServer::~FakeNotificationServer()
{
    stop();
}

bool FakeNotificationServer::start()
{
    if (!startInOwnGroup(m_process, QStringLiteral(FAKE_NOTIFICATION_SERVER), {m_folder.filePath(QStringLiteral("calls.jsonl"))}))
        return false;
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(kWaitMs))
            return false;
    }
    return m_process.readLine().trimmed() == "ready";
}

bool FakeNotificationServer::stop()
{
    stopProcessGroup(m_process);
    const QDeadlineTimer deadline(kWaitMs);
    while (notificationServerRegistered()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

QList<QJsonObject> FakeNotificationServer::calls(const QString &method, const QString &sender) const
{
    QFile file(m_folder.filePath(QStringLiteral("calls.jsonl")));
    QList<QJsonObject> found;
    if (!file.open(QIODevice::ReadOnly))
        return found;
    while (!file.atEnd()) {
        const QJsonObject call = QJsonDocument::fromJson(file.readLine()).object();
        if (call.value(QStringLiteral("method")).toString() == method
            && (sender.isEmpty() || call.value(QStringLiteral("sender")).toString() == sender))
            found.append(call);
    }
    return found;
}

QList<uint> FakeNotificationServer::ids(const QString &method, const QString &sender) const
{
    QList<uint> found;
    for (const QJsonObject &call : calls(method, sender))
        found.append(static_cast<uint>(call.value(QStringLiteral("id")).toInteger()));
    return found;
}

QList<uint> FakeNotificationServer::openNotifications() const
{
    const QDBusReply<QList<uint>> open = callControl(QStringLiteral("OpenNotifications"));
    return open.value();
}

void FakeNotificationServer::holdReplies()
{
    callControl(QStringLiteral("HoldReplies"));
}

void FakeNotificationServer::releaseReplies()
{
    callControl(QStringLiteral("ReleaseReplies"));
}

void FakeNotificationServer::closeOnItsOwn(uint serverId, uint reason)
{
    callControl(QStringLiteral("Close"), {serverId, reason});
}

void FakeNotificationServer::sync()
{
    // The answer travels behind every earlier message from the server to this connection. The
    // bus thread has handed those to this thread as posted events by the time the answer is
    // known, and the call may be finished before anything waits for it, so deliver them here.
    checked(QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(kService, kControlPath, kControlInterface, QStringLiteral("Ping"))));
    QCoreApplication::sendPostedEvents();
}

uint FakeNotificationServer::postAsAnotherClient(const QString &summary)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    call.setArguments({QStringLiteral("Another program"), 0u, QString(), summary, QString(), QStringList(),
                       QVariantMap(), -1});
    const QDBusReply<uint> id = checked(anotherClient().call(call));
    return id.value();
}

void FakeNotificationServer::closeAsAnotherClient(uint serverId)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    call.setArguments({serverId});
    checked(anotherClient().call(call));
}
