// SPDX-License-Identifier: MIT
// The analytics client's file and its upload to a scripted Measurement Protocol endpoint on
// 127.0.0.1.
#include "cloud/cloud_test_support.h"
#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "firebase_cloud_core.h"
#include "local_analytics_client.h"
#include "services/analytics.h"
#include "support/fakes.h"
#include "support/file_size_limit.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QtTest>

#include <sys/stat.h>

using namespace fennory;

using Setup = std::function<void(PluginRegistry &)>;
Q_DECLARE_METATYPE(Setup)

class TestAnalyticsUpload : public QObject
{
    Q_OBJECT

    std::unique_ptr<HttpTestServer> m_server;
    std::shared_ptr<FakeClock> m_clock;
    std::unique_ptr<LogCapture> m_log;

    // The default cloud application set up as start-up does it.
    static void startCloud(PluginRegistry &registry, const FirebaseOptions &options)
    {
        auto cloud = std::make_shared<FirebaseCloudCore>(FirebaseCloudCore::defaultInstallationFile());
        runTask(cloud->initializeApp(options));
        registry.add<CloudCore>(cloud);
    }

    // A new run of the program with a fresh client on the same file.
    std::shared_ptr<LocalAnalyticsClient> restart(const Setup &setup, int keptEvents = LocalAnalyticsClient::kKeptEvents)
    {
        auto &registry = PluginRegistry::instance();
        registry.clear();
        registry.add<Clock>(m_clock);
        setup(registry);
        auto client = std::make_shared<LocalAnalyticsClient>(LocalAnalyticsClient::defaultPath(), keptEvents);
        registry.add<AnalyticsClient>(client);
        return client;
    }

    static Setup configured()
    {
        return [](PluginRegistry &registry) { startCloud(registry, testProject()); };
    }

    static QStringList keptNames()
    {
        QFile file(LocalAnalyticsClient::defaultPath());
        QStringList names;
        if (!file.open(QIODevice::ReadOnly))
            return names;
        while (!file.atEnd())
            names.append(QJsonDocument::fromJson(file.readLine()).object().value(QLatin1String("name")).toString());
        return names;
    }

    // Every event the service received, in the order it received them.
    QList<QJsonObject> delivered() const
    {
        QList<QJsonObject> events;
        for (const RecordedRequest &request : m_server->requestsTo(kRouteCollect)) {
            for (const QJsonValue event : request.json().value(QLatin1String("events")).toArray())
                events.append(event.toObject());
        }
        return events;
    }

    QStringList deliveredNames() const
    {
        QStringList names;
        for (const QJsonObject &event : delivered())
            names.append(event.value(QLatin1String("name")).toString());
        return names;
    }

    static QStringList numbered(int from, int to)
    {
        QStringList names;
        for (int i = from; i <= to; ++i)
            names.append(QStringLiteral("event_%1").arg(i));
        return names;
    }

    static void log(LocalAnalyticsClient &client, const QStringList &names)
    {
        for (const QString &name : names)
            runTask(client.logEvent(name, {}));
    }

private Q_SLOTS:
    void init()
    {
        m_log = std::make_unique<LogCapture>();
        m_server = std::make_unique<HttpTestServer>();
        pointCloudServicesAt(*m_server);
        m_server->answer(kRouteCollect, {ScriptedAnswer::empty(204)});
        m_clock = std::make_shared<FakeClock>();
        QFile::remove(LocalAnalyticsClient::defaultPath());
    }

    void cleanup()
    {
        QCOMPARE(linesCarrying(m_log->lines(), {testProject().analyticsApiSecret}), QStringList());
        PluginRegistry::instance().clear();
        m_log.reset();
    }

    void eventsGoOutUnderTheirBareNames()
    {
        auto client = restart(configured());
        const QList<AnalyticsEventType> events{AnalyticsEventType::clipboard_cleaned, AnalyticsEventType::distribution_dmg,
                                               AnalyticsEventType::show_from_tray, AnalyticsEventType::hide_from_tray,
                                               AnalyticsEventType::quit_from_tray};
        for (AnalyticsEventType event : events)
            runTask(Analytics::analyticsLogEvent(event));
        const QStringList names{QStringLiteral("clipboard_cleaned"), QStringLiteral("distribution_dmg"),
                                QStringLiteral("show_from_tray"), QStringLiteral("hide_from_tray"),
                                QStringLiteral("quit_from_tray")};
        QTRY_COMPARE_WITH_TIMEOUT(deliveredNames(), names, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(keptNames(), QStringList(), 10000);

        for (const QJsonObject &event : delivered()) {
            QCOMPARE(event.value(QLatin1String("params")).toObject(), QJsonObject());
            QCOMPARE(event.value(QLatin1String("timestamp_micros")).toInteger(), m_clock->now);
        }
        QString instance;
        for (const RecordedRequest &request : m_server->requestsTo(kRouteCollect)) {
            QCOMPARE(request.method, QByteArray("POST"));
            const QUrlQuery query(request.url);
            QCOMPARE(query.queryItemValue(QStringLiteral("firebase_app_id")), testProject().appId);
            QCOMPARE(query.queryItemValue(QStringLiteral("api_secret")), testProject().analyticsApiSecret);
            const QString id = request.json().value(QLatin1String("app_instance_id")).toString();
            QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(id).hasMatch(), qPrintable(id));
            QVERIFY(instance.isEmpty() || instance == id);
            instance = id;
        }

        // The instance id belongs to the installation: the next run sends the same.
        client = restart(configured());
        log(*client, {QStringLiteral("next_run")});
        QTRY_COMPARE_WITH_TIMEOUT(deliveredNames().size(), 6, 10000);
        QCOMPARE(m_server->requestsTo(kRouteCollect).last().json().value(QLatin1String("app_instance_id")).toString(),
                 instance);
    }

    void eventsWaitForTheServiceAndGoOutOnceInOrder()
    {
        m_server->stop();
        auto client = restart(configured());
        log(*client, numbered(1, 30));
        QTRY_VERIFY_WITH_TIMEOUT(!m_log->lines().filter(QStringLiteral("analytics events kept for later")).isEmpty(), 10000);
        QCOMPARE(keptNames(), numbered(1, 30));
        client.reset();

        m_server->start();
        client = restart(configured());
        log(*client, {QStringLiteral("event_31")});
        QTRY_COMPARE_WITH_TIMEOUT(keptNames(), QStringList(), 10000);
        QCOMPARE(deliveredNames(), numbered(1, 31));
        for (const RecordedRequest &request : m_server->requestsTo(kRouteCollect))
            QVERIFY(request.json().value(QLatin1String("events")).toArray().size() <= LocalAnalyticsClient::kEventsPerRequest);
        QCOMPARE(m_server->requestsTo(kRouteCollect).first().json().value(QLatin1String("events")).toArray().size(), 25);
    }

    void refusedEventsStayForLater()
    {
        m_server->answer(kRouteCollect, {ScriptedAnswer::empty(500), ScriptedAnswer::empty(204)});
        auto client = restart(configured());
        log(*client, {QStringLiteral("first")});
        QTRY_COMPARE_WITH_TIMEOUT(m_log->lines().filter(QStringLiteral("analytics events kept for later: analytics upload: HTTP 500")).size(), 1, 10000);
        QCOMPARE(keptNames(), QStringList{QStringLiteral("first")});
        log(*client, {QStringLiteral("second")});
        QTRY_COMPARE_WITH_TIMEOUT(keptNames(), QStringList(), 10000);
        // The refused request carried the first event; the next one carries it again, with the second.
        QCOMPARE(m_server->requestsTo(kRouteCollect).size(), 2);
        QCOMPARE(deliveredNames(), (QStringList{QStringLiteral("first"), QStringLiteral("first"), QStringLiteral("second")}));
    }

    void withoutUploadSetUpEventsOnlyGoToTheFile_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::newRow("no cloud plugin") << Setup([](PluginRegistry &) {});
        QTest::newRow("cloud not initialised") << Setup([](PluginRegistry &registry) {
            registry.add<CloudCore>(std::make_shared<FirebaseCloudCore>(FirebaseCloudCore::defaultInstallationFile()));
        });
        QTest::newRow("plain build") << Setup([](PluginRegistry &registry) { startCloud(registry, FirebaseOptions()); });
        QTest::newRow("project without secret") << Setup([](PluginRegistry &registry) {
            FirebaseOptions options = testProject();
            options.analyticsApiSecret.clear();
            startCloud(registry, options);
        });
    }

    void withoutUploadSetUpEventsOnlyGoToTheFile()
    {
        QFETCH(Setup, setup);
        auto client = restart(setup);
        QCoro::Task<> logging = client->logEvent(QStringLiteral("local_only"), {});
        QVERIFY(logging.isReady());
        QCOMPARE(keptNames(), QStringList{QStringLiteral("local_only")});

        // Had the first event gone out, it would have left the file and arrived on its own.
        client = restart(configured());
        log(*client, {QStringLiteral("sentinel")});
        QTRY_COMPARE_WITH_TIMEOUT(keptNames(), QStringList(), 10000);
        QCOMPARE(m_server->requestsTo(kRouteCollect).size(), 1);
        QCOMPARE(deliveredNames(), (QStringList{QStringLiteral("local_only"), QStringLiteral("sentinel")}));
    }

    void keptEventsAreBounded()
    {
        auto client = restart([](PluginRegistry &) {}, 5);
        log(*client, numbered(1, 8));
        client = restart([](PluginRegistry &) {}, 5);
        log(*client, {QStringLiteral("event_9")});
        // A later run with uploads sends only the newest five.
        client = restart(configured(), 5);
        log(*client, {QStringLiteral("event_10")});
        QTRY_COMPARE_WITH_TIMEOUT(keptNames(), QStringList(), 10000);
        QCOMPARE(deliveredNames(), numbered(6, 10));
    }

    // Which file a path names: a rewrite through a rename makes a new one.
    static ino_t inodeOf(const QString &path)
    {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
    }

    // Each event is one appended line; the file is rewritten only once it holds twice the bound.
    void eventsAreAppendedAndTheFileCompactedPastItsBound()
    {
        auto client = restart([](PluginRegistry &) {}, 5);
        log(*client, numbered(1, 1));
        const ino_t inode = inodeOf(LocalAnalyticsClient::defaultPath());
        log(*client, numbered(2, 10));
        QCOMPARE(keptNames(), numbered(1, 10));
        QCOMPARE(inodeOf(LocalAnalyticsClient::defaultPath()), inode);
        log(*client, numbered(11, 11));
        QCOMPARE(keptNames(), numbered(7, 11));
    }

    // What another program left in place of the events: skipped at start without being read
    // whole or waited on, and replaced by the file of the next event.
    void unfitFileIsSkippedAndReplacedByTheNextEvent_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("300 MiB") << QStringLiteral("large") << QStringLiteral(" is larger than 4 MiB; its events are dropped");
        QTest::newRow("FIFO") << QStringLiteral("fifo") << QStringLiteral(" is not a regular file; its events are dropped");
    }

    void unfitFileIsSkippedAndReplacedByTheNextEvent()
    {
        QFETCH(QString, kind);
        QFETCH(QString, line);
        const QString path = LocalAnalyticsClient::defaultPath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (kind == QLatin1String("large")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(300LL << 20));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        auto client = restart([](PluginRegistry &) {}, 5);
        QCOMPARE(m_log->lines().filter(path + line).size(), 1);
        log(*client, {QStringLiteral("after")});
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(keptNames(), QStringList{QStringLiteral("after")});
    }

    // The same put in place of the file while the client runs: the next event is not waited on,
    // and rewrites the file with the events kept.
    void unfitFileSwappedInIsRewrittenByTheNextEvent_data() { unfitFileIsSkippedAndReplacedByTheNextEvent_data(); }

    void unfitFileSwappedInIsRewrittenByTheNextEvent()
    {
        QFETCH(QString, kind);
        const QString path = LocalAnalyticsClient::defaultPath();
        auto client = restart([](PluginRegistry &) {}, 5);
        log(*client, {QStringLiteral("before")});
        QVERIFY(QFile::remove(path));
        if (kind == QLatin1String("large")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(300LL << 20));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        log(*client, {QStringLiteral("after")});
        QCOMPARE(m_log->lines().filter(path + QStringLiteral(" is no longer a regular file within its bound")).size(), 1);
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(keptNames(), (QStringList{QStringLiteral("before"), QStringLiteral("after")}));
    }

    static QByteArray storedEvents()
    {
        QFile file(LocalAnalyticsClient::defaultPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A full disk once left an empty file renamed over the events not yet sent.
    void fullDiskKeepsTheStoredEvents()
    {
        auto client = restart([](PluginRegistry &) {}, 2);
        log(*client, numbered(1, 3));
        QByteArray stored = storedEvents();
        {
            // Room for a few more bytes, not for a whole line.
            const FileSizeLimit fullDisk(stored.size() + 10);
            log(*client, {QStringLiteral("refused")});
        }
        QCOMPARE(storedEvents(), stored);
        log(*client, numbered(4, 4));
        stored = storedEvents();
        {
            // The file holds twice the bound: the next event rewrites it, which fails as well.
            const FileSizeLimit fullDisk(20);
            log(*client, {QStringLiteral("refused")});
        }
        QCOMPARE(storedEvents(), stored);
        QCOMPARE(m_log->lines().filter(QStringLiteral("not stored")).size(), 2);
        // A refused event is still held and reaches the file with the next write that succeeds.
        log(*client, numbered(5, 5));
        QCOMPARE(keptNames(), (QStringList{QStringLiteral("refused"), QStringLiteral("event_5")}));
    }

    void silentServiceDelaysNobody()
    {
        m_server->answer(kRouteCollect, {ScriptedAnswer::hangs()});
        auto client = restart(configured());
        for (const QString &name : numbered(1, 3)) {
            QCoro::Task<> logging = client->logEvent(name, {});
            QVERIFY(logging.isReady());
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestsTo(kRouteCollect).size(), 1, 10000);
        QCOMPARE(keptNames(), numbered(1, 3));
    }
};

QTEST_GUILESS_MAIN(TestAnalyticsUpload)
#include "tst_analytics_upload.moc"
