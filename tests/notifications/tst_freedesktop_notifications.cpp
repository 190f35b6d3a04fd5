// SPDX-License-Identifier: MIT
#include "build_info.h"
#include "freedesktop_notifications.h"
#include "notification_test_support.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QDBusConnection>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

using fennory::FreedesktopNotifications;

static const QString kAppId = QStringLiteral(FENNORY_APP_ID);

static QList<uint> sorted(QList<uint> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

class TestFreedesktopNotifications : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void postReachesTheServer_data();
    void postReachesTheServer();
    void clearAllClosesOnlyOurs_data();
    void clearAllClosesOnlyOurs();
    void unawaitedPostsAndClearsKeepTheirOrder_data();
    void unawaitedPostsAndClearsKeepTheirOrder();
    void clearBeforeTheServerAnswersClosesThePost();
    void closedElsewhereIsNotClosedAgain_data();
    void closedElsewhereIsNotClosedAgain();
    void permissionIsWhetherAServerAnswers_data();
    void permissionIsWhetherAServerAnswers();
    void initialiseToleratesAMissingServer_data();
    void initialiseToleratesAMissingServer();
    void withoutServerCallsFailQuietly_data();
    void withoutServerCallsFailQuietly();

private:
    // The unique name the plugin's calls come from: it uses this process's session connection.
    static QString us() { return QDBusConnection::sessionBus().baseService(); }

    std::unique_ptr<FakeNotificationServer> m_server;
    std::unique_ptr<FreedesktopNotifications> m_notifications;
};

void TestFreedesktopNotifications::init()
{
    QVERIFY(!notificationServerRegistered());
    m_server = std::make_unique<FakeNotificationServer>();
    m_notifications = std::make_unique<FreedesktopNotifications>();
}

void TestFreedesktopNotifications::cleanup()
{
    m_notifications.reset();
    QVERIFY(m_server->stop());
    m_server.reset();
}

void TestFreedesktopNotifications::postReachesTheServer_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");

    QTest::newRow("confirmation") << 7 << QStringLiteral("Fennory") << QStringLiteral("Notifications activated.");
    QTest::newRow("markup and accents") << 9999 << QStringLiteral("Café <b>") << QStringLiteral("a & b\nsecond line");
    QTest::newRow("empty body") << 0 << QStringLiteral("Copied") << QString();
}

void TestFreedesktopNotifications::postReachesTheServer()
{
    QFETCH(int, id);
    QFETCH(QString, title);
    QFETCH(QString, body);
    QVERIFY(m_server->start());

    runTask(m_notifications->post(id, title, body));

    const QList<QJsonObject> notifies = m_server->calls(QStringLiteral("Notify"));
    QCOMPARE(notifies.size(), 1);
    const QJsonObject notify = notifies.first();
    QCOMPARE(notify.value(QStringLiteral("sender")).toString(), us());
    QCOMPARE(notify.value(QStringLiteral("appName")).toString(), QStringLiteral("Fennory"));
    // Our id is not the server's: a new notification never asks to replace one.
    QCOMPARE(notify.value(QStringLiteral("replacesId")).toInteger(), 0);
    QCOMPARE(notify.value(QStringLiteral("appIcon")).toString(), kAppId);
    QCOMPARE(notify.value(QStringLiteral("summary")).toString(), title);
    QCOMPARE(notify.value(QStringLiteral("body")).toString(), body);
    QCOMPARE(notify.value(QStringLiteral("actions")).toArray(), QJsonArray());
    QCOMPARE(notify.value(QStringLiteral("hints")).toObject(), QJsonObject({{QStringLiteral("desktop-entry"), kAppId}}));
    QCOMPARE(notify.value(QStringLiteral("hintSignatures")).toObject(),
             QJsonObject({{QStringLiteral("desktop-entry"), QStringLiteral("s")}}));
    QCOMPARE(notify.value(QStringLiteral("expireTimeout")).toInteger(), -1);
}

void TestFreedesktopNotifications::clearAllClosesOnlyOurs_data()
{
    QTest::addColumn<QList<int>>("appIds");

    QTest::newRow("one") << QList<int>{7};
    QTest::newRow("several") << QList<int>{7, 8, 9};
    // The application draws ids at random and may draw one twice.
    QTest::newRow("repeated id") << QList<int>{5, 5};
}

void TestFreedesktopNotifications::clearAllClosesOnlyOurs()
{
    QFETCH(QList<int>, appIds);
    QVERIFY(m_server->start());
    const uint othersId = m_server->postAsAnotherClient(QStringLiteral("not ours"));
    for (const int id : appIds)
        runTask(m_notifications->post(id, QStringLiteral("title"), QStringLiteral("body")));
    const QList<uint> ours = m_server->ids(QStringLiteral("Notify"), us());
    QCOMPARE(ours.size(), appIds.size());

    // The second clear goes out before the server has reported any close: it must find
    // nothing left to close all the same.
    QCoro::Task<> clearing = m_notifications->clearAll();
    QCoro::Task<> clearingAgain = m_notifications->clearAll();
    runTask(std::move(clearing));
    runTask(std::move(clearingAgain));

    QCOMPARE(sorted(m_server->ids(QStringLiteral("CloseNotification"), us())), sorted(ours));
    QCOMPARE(m_server->openNotifications(), QList<uint>{othersId});
}

void TestFreedesktopNotifications::unawaitedPostsAndClearsKeepTheirOrder_data()
{
    QTest::addColumn<QStringList>("script");
    // Positions among the posts of those still open at the end; every other post is closed.
    QTest::addColumn<QList<int>>("stillOpen");

    QTest::newRow("post, clear") << QStringList{"post", "clear"} << QList<int>{};
    QTest::newRow("clear, post") << QStringList{"clear", "post"} << QList<int>{0};
    QTest::newRow("post, clear, post") << QStringList{"post", "clear", "post"} << QList<int>{1};
    QTest::newRow("post, post, clear, post, clear")
        << QStringList{"post", "post", "clear", "post", "clear"} << QList<int>{};
    QTest::newRow("clear, post, post") << QStringList{"clear", "post", "post"} << QList<int>{0, 1};
}

void TestFreedesktopNotifications::unawaitedPostsAndClearsKeepTheirOrder()
{
    QFETCH(QStringList, script);
    QFETCH(QList<int>, stillOpen);
    QVERIFY(m_server->start());

    // Everything is started within one turn of the event loop, the way callers fire and forget.
    std::vector<QCoro::Task<>> running;
    int posts = 0;
    for (const QString &step : script) {
        if (step == QLatin1String("post"))
            running.push_back(m_notifications->post(posts++, QStringLiteral("title"), QStringLiteral("body")));
        else
            running.push_back(m_notifications->clearAll());
    }
    for (QCoro::Task<> &task : running)
        runTask(std::move(task));

    const QList<uint> posted = m_server->ids(QStringLiteral("Notify"), us());
    QCOMPARE(posted.size(), posts);
    QList<uint> expectedOpen;
    QList<uint> expectedClosed;
    for (int position = 0; position < posted.size(); ++position)
        (stillOpen.contains(position) ? expectedOpen : expectedClosed).append(posted[position]);
    QCOMPARE(m_server->openNotifications(), sorted(expectedOpen));
    QCOMPARE(sorted(m_server->ids(QStringLiteral("CloseNotification"), us())), sorted(expectedClosed));
}

void TestFreedesktopNotifications::clearBeforeTheServerAnswersClosesThePost()
{
    QVERIFY(m_server->start());
    m_server->holdReplies();

    QCoro::Task<> clearedPost = m_notifications->post(3, QStringLiteral("early"), QStringLiteral("body"));
    QTRY_COMPARE_WITH_TIMEOUT(m_server->calls(QStringLiteral("Notify"), us()).size(), 1, 10000);
    runTask(m_notifications->clearAll());
    QCoro::Task<> laterPost = m_notifications->post(4, QStringLiteral("late"), QStringLiteral("body"));
    QTRY_COMPARE_WITH_TIMEOUT(m_server->calls(QStringLiteral("Notify"), us()).size(), 2, 10000);
    // Neither id is known yet, so nothing could have been closed.
    QVERIFY(m_server->calls(QStringLiteral("CloseNotification")).isEmpty());

    m_server->releaseReplies();
    runTask(std::move(clearedPost));
    runTask(std::move(laterPost));

    const QList<uint> posted = m_server->ids(QStringLiteral("Notify"), us());
    QCOMPARE(m_server->ids(QStringLiteral("CloseNotification"), us()), QList<uint>{posted[0]});
    QCOMPARE(m_server->openNotifications(), QList<uint>{posted[1]});
}

void TestFreedesktopNotifications::closedElsewhereIsNotClosedAgain_data()
{
    QTest::addColumn<bool>("byAnotherClient");
    QTest::addColumn<uint>("reason");

    QTest::newRow("expired") << false << 1u;
    QTest::newRow("dismissed by the user") << false << 2u;
    QTest::newRow("closed by another program") << true << 3u;
}

void TestFreedesktopNotifications::closedElsewhereIsNotClosedAgain()
{
    QFETCH(bool, byAnotherClient);
    QFETCH(uint, reason);
    QVERIFY(m_server->start());
    runTask(m_notifications->post(1, QStringLiteral("first"), QStringLiteral("body")));
    runTask(m_notifications->post(2, QStringLiteral("second"), QStringLiteral("body")));
    const QList<uint> posted = m_server->ids(QStringLiteral("Notify"), us());
    QCOMPARE(posted.size(), 2);

    ClosedSignals closedSignals;
    QSignalSpy closed(&closedSignals, &ClosedSignals::closed);
    if (byAnotherClient)
        m_server->closeAsAnotherClient(posted[0]);
    else
        m_server->closeOnItsOwn(posted[0], reason);
    m_server->sync();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.first(), QVariantList({posted[0], reason}));

    runTask(m_notifications->clearAll());

    const QList<uint> closedByUs = m_server->ids(QStringLiteral("CloseNotification"), us());
    QCOMPARE(closedByUs, QList<uint>{posted[1]});
    QVERIFY(m_server->openNotifications().isEmpty());
}

void TestFreedesktopNotifications::permissionIsWhetherAServerAnswers_data()
{
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("stopAgain");
    QTest::addColumn<bool>("expected");

    QTest::newRow("server running") << true << false << true;
    QTest::newRow("no server ever") << false << false << false;
    QTest::newRow("server gone") << true << true << false;
}

void TestFreedesktopNotifications::permissionIsWhetherAServerAnswers()
{
    QFETCH(bool, start);
    QFETCH(bool, stopAgain);
    QFETCH(bool, expected);
    if (start)
        QVERIFY(m_server->start());
    if (stopAgain)
        QVERIFY(m_server->stop());

    const std::optional<bool> answer = runTask(m_notifications->requestPermission({}));

    QVERIFY(answer.has_value());
    QCOMPARE(*answer, expected);
    QCOMPARE(m_server->calls(QStringLiteral("GetServerInformation"), us()).size(), expected ? 1 : 0);
}

void TestFreedesktopNotifications::initialiseToleratesAMissingServer_data()
{
    QTest::addColumn<bool>("withServer");

    QTest::newRow("server running") << true;
    QTest::newRow("no server") << false;
}

void TestFreedesktopNotifications::initialiseToleratesAMissingServer()
{
    QFETCH(bool, withServer);
    if (withServer)
        QVERIFY(m_server->start());
    LogCapture log;

    QVERIFY_THROWS_NO_EXCEPTION(runTask(m_notifications->initialise({})));

    QCOMPARE(m_server->calls(QStringLiteral("GetCapabilities"), us()).size(), withServer ? 1 : 0);
    const QStringList lines = log.lines();
    const bool capabilitiesLogged = std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.contains(QLatin1String("fake-capability"));
    });
    QCOMPARE(capabilitiesLogged, withServer);
}

void TestFreedesktopNotifications::withoutServerCallsFailQuietly_data()
{
    QTest::addColumn<bool>("postedBeforeServerLeft");
    QTest::addColumn<int>("clearWarnings");

    // Nothing of ours is open, so a clear has no call to make.
    QTest::newRow("no server ever") << false << 0;
    // Both closes fail; the clear reports them together.
    QTest::newRow("server gone after two posts") << true << 1;
}

void TestFreedesktopNotifications::withoutServerCallsFailQuietly()
{
    QFETCH(bool, postedBeforeServerLeft);
    QFETCH(int, clearWarnings);
    if (postedBeforeServerLeft) {
        QVERIFY(m_server->start());
        runTask(m_notifications->post(1, QStringLiteral("title"), QStringLiteral("body")));
        runTask(m_notifications->post(2, QStringLiteral("title"), QStringLiteral("body")));
        QVERIFY(m_server->stop());
    }
    const QString title = QStringLiteral("Private title");
    const QString body = QStringLiteral("Private body");
    LogCapture log;

    QVERIFY_THROWS_NO_EXCEPTION(runTask(m_notifications->post(4321, title, body)));
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().first().contains(QLatin1String("4321")), qPrintable(log.lines().first()));

    QVERIFY_THROWS_NO_EXCEPTION(runTask(m_notifications->clearAll()));
    QCOMPARE(log.lines().size(), 1 + clearWarnings);
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains(title) && !line.contains(body), qPrintable(line));

    // A server that comes along later gets the next post, and the next clear closes it.
    QVERIFY(m_server->start());
    runTask(m_notifications->post(5, QStringLiteral("later"), QStringLiteral("body")));
    const QList<QJsonObject> notifies = m_server->calls(QStringLiteral("Notify"), us());
    QVERIFY(!notifies.isEmpty());
    QCOMPARE(notifies.last().value(QStringLiteral("summary")).toString(), QStringLiteral("later"));
    runTask(m_notifications->clearAll());
    QVERIFY(m_server->openNotifications().isEmpty());
}

QTEST_GUILESS_MAIN(TestFreedesktopNotifications)
#include "tst_freedesktop_notifications.moc"
