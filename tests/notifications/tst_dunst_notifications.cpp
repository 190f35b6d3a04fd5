// SPDX-License-Identifier: MIT
// The plugin against a real notification server: dunst, on the test's own bus and X display.
#include "freedesktop_notifications.h"
#include "notification_test_support.h"
#include "support/process_group.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using fennory::FreedesktopNotifications;

// dunst's history, asked over the bus as dunstctl does (which needs busctl, absent from a minimal
// system): one map of fields a notification, newest first.
static QList<QVariantMap> dunstHistory()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.dunstproject.cmd0"), QStringLiteral("NotificationListHistory"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qWarning() << "no history from dunst:" << reply.errorMessage();
        return {};
    }
    return qdbus_cast<QList<QVariantMap>>(reply.arguments().constFirst());
}

static QString field(const QVariantMap &notification, const QString &name)
{
    return notification.value(name).toString();
}

class TestDunstNotifications : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void postAndClearReachDunst();
    void actionChosenInDunstsMenu();

private:
    QTemporaryDir m_folder;
    QProcess m_dunst;
};

void TestDunstNotifications::initTestCase()
{
    const QString dunst = QStandardPaths::findExecutable(QStringLiteral("dunst"));
    if (dunst.isEmpty())
        QSKIP("dunst is not installed");
    // Notifications stay until closed, so only our clear can move ours into the history.
    const QString config = m_folder.filePath(QStringLiteral("dunstrc"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Its context menu lists every action shown; this stand-in for dmenu picks ours.
    const QString chooser = m_folder.filePath(QStringLiteral("choose-restore"));
    QFile script(chooser);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\ntee -a \"$0.offered\" | grep -m1 'Restore Formatting'\n");
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    file.write("[global]\ndmenu = " + chooser.toUtf8() + "\n");
    file.write("[urgency_low]\ntimeout = 0\n[urgency_normal]\ntimeout = 0\n[urgency_critical]\ntimeout = 0\n");
    file.close();
    QVERIFY(startInOwnGroup(m_dunst, dunst, {QStringLiteral("-config"), config}));
    QTRY_VERIFY_WITH_TIMEOUT(notificationServerRegistered(), 10000);
}

void TestDunstNotifications::cleanupTestCase()
{
    stopProcessGroup(m_dunst);
}

void TestDunstNotifications::postAndClearReachDunst()
{
    FreedesktopNotifications notifications;
    QCOMPARE(runTask(notifications.requestPermission({})), std::optional<bool>(true));
    const QString summary = QStringLiteral("Fennory smoke test %1").arg(QCoreApplication::applicationPid());
    const QString body = QStringLiteral("Copied as plain text.");

    runTask(notifications.post(1, summary, body));
    ClosedSignals closedSignals;
    QSignalSpy closed(&closedSignals, &ClosedSignals::closed);
    runTask(notifications.clearAll());

    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 10000);
    // 3: closed by a CloseNotification call.
    QCOMPARE(closed.first().at(1).toUInt(), 3u);
    const QList<QVariantMap> history = dunstHistory();
    QCOMPARE(history.size(), 1);
    QCOMPARE(field(history.first(), QStringLiteral("summary")), summary);
    QCOMPARE(field(history.first(), QStringLiteral("body")), body);
    QCOMPARE(field(history.first(), QStringLiteral("appname")), QStringLiteral("Fennory"));
}

void TestDunstNotifications::actionChosenInDunstsMenu()
{
    FreedesktopNotifications notifications;
    int chosen = 0;
    runTask(notifications.postWithAction(2, QStringLiteral("Fennory Activated"), QStringLiteral("5 characters cleaned."),
                                         {QStringLiteral("Restore Formatting"), [&chosen] { ++chosen; }}));
    // dunst's context menu, as `dunstctl context` opens it.
    const QDBusMessage menu = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.dunstproject.cmd0"), QStringLiteral("ContextMenuCall"));
    const QDBusMessage opened = QDBusConnection::sessionBus().call(menu, QDBus::Block, 10000);
    QVERIFY2(opened.type() == QDBusMessage::ReplyMessage, qPrintable(opened.errorMessage()));
    QTRY_COMPARE_WITH_TIMEOUT(chosen, 1, 10000);
    // The menu offered our action by its label.
    QFile offered(m_folder.filePath(QStringLiteral("choose-restore.offered")));
    QVERIFY(offered.open(QIODevice::ReadOnly));
    QVERIFY(offered.readAll().contains("Restore Formatting"));
    runTask(notifications.clearAll());
}

QTEST_GUILESS_MAIN(TestDunstNotifications)
#include "tst_dunst_notifications.moc"
