// SPDX-License-Identifier: MIT
// The remote configuration across runs of the program, against a scripted installation and
// remote configuration service on 127.0.0.1, with the real clients and files in the test's HOME.
#include "cloud/cloud_test_support.h"
#include "cloud_files.h"
#include "controllers/remoteconfig_controller.h"
#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "firebase_cloud_core.h"
#include "firebase_remote_config.h"
#include "services/updater.h"
#include "support/fakes.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QtTest>

#include <sys/stat.h>

using namespace fennory;

Q_DECLARE_METATYPE(ScriptedAnswer)

static constexpr qint64 kHour = 3600 * 1000;
// The fetch time-out start-up's init asks for.
static constexpr std::chrono::seconds kFetchTimeout{10};
static const QString kFailed = QStringLiteral("Remote config fetch failed: ");

// Whether the fetch under way waits out a pause before asking again: an alarm due before the
// fetch's own deadline.
static bool pausing(const FakeClock &clock, qint64 deadline)
{
    const std::optional<qint64> next = clock.nextAlarm();
    return next && *next < deadline;
}

static QCoro::Task<> fetchThenMark(std::shared_ptr<bool> finished)
{
    co_await QmRemoteConfigService::fetchAndStore();
    *finished = true;
}

// One run of the program as far as the remote values go: fresh clients on the files of the
// earlier runs, start-up's init, and a state container of its own.
struct Run
{
    std::shared_ptr<FakeClock> time;
    std::shared_ptr<FirebaseCloudCore> cloud = std::make_shared<FirebaseCloudCore>(FirebaseCloudCore::defaultInstallationFile());
    std::shared_ptr<FirebaseRemoteConfig> config = std::make_shared<FirebaseRemoteConfig>(FirebaseRemoteConfig::defaultStoreFile());
    ProviderContainer state;
    std::chrono::seconds fetchTimeout = kFetchTimeout;

    Run(std::shared_ptr<FakeClock> clock, const FirebaseOptions &options)
        : time(std::move(clock))
    {
        auto &registry = PluginRegistry::instance();
        registry.add<CloudCore>(cloud);
        registry.add<RemoteConfig>(config);
        runTask(cloud->initializeApp(options));
        runTask(QmRemoteConfigService::init());
        if (!waitForBackgroundWork())
            QTest::qFail("the work init set off did not finish", __FILE__, __LINE__);
    }
    void setFetchTimeout(std::chrono::seconds timeout)
    {
        fetchTimeout = timeout;
        runTask(config->setConfigSettings({timeout, std::chrono::hours(12)}));
    }
    // Runs a fetch to its end. Time stands still for it, except that each pause before asking
    // again is passed as soon as the fetch waits in it; the deadline itself is never reached.
    void fetch()
    {
        const qint64 deadline = time->now + qint64(fetchTimeout.count()) * 1000 * 1000;
        const auto finished = std::make_shared<bool>(false);
        spawn(fetchThenMark(finished), "fetch");
        for (;;) {
            QVERIFY(QTest::qWaitFor([&] { return *finished || pausing(*time, deadline); }, 10000));
            if (*finished)
                return;
            time->advanceMilliseconds((*time->nextAlarm() - time->now + 999) / 1000);
        }
    }
    qint64 latestVersion() { return state.read(latestVersionProvider); }
    QString downloadUrl() { return state.read(downloadUrlProvider); }
};

class TestRemoteConfig : public QObject
{
    Q_OBJECT

    std::unique_ptr<HttpTestServer> m_server;
    std::shared_ptr<FakeClock> m_clock;
    std::shared_ptr<RecordingNotifications> m_notifications;
    std::unique_ptr<LogCapture> m_log;

    // A new process: the registry holds only what every run has.
    std::unique_ptr<Run> restart(qint64 hoursLater = 0, const FirebaseOptions &options = testProject())
    {
        m_clock->advanceMilliseconds(hoursLater * kHour);
        auto &registry = PluginRegistry::instance();
        registry.clear();
        registry.add<Clock>(m_clock);
        registry.add<LocalNotifications>(m_notifications);
        return std::make_unique<Run>(m_clock, options);
    }

    void publish(const QJsonObject &entries, const QByteArray &etag = "etag-1")
    {
        m_server->answer(kRouteFetch, {remoteValues(entries, etag)});
    }

    static QByteArray storeContent()
    {
        QFile file(FirebaseRemoteConfig::defaultStoreFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList failures() const { return m_log->lines().filter(kFailed); }

private Q_SLOTS:
    void init()
    {
        m_log = std::make_unique<LogCapture>();
        m_server = std::make_unique<HttpTestServer>();
        pointCloudServicesAt(*m_server);
        m_server->answer(kRouteCreate, {installationCreated(QStringLiteral("fTestInstallation000001"),
                                                            QStringLiteral("refresh-secret"), QStringLiteral("auth-secret"))});
        m_clock = std::make_shared<FakeClock>();
        m_notifications = std::make_shared<RecordingNotifications>();
        QVERIFY(QDir(appDataFolder()).removeRecursively());
    }

    void cleanup()
    {
        const QStringList secrets{testProject().apiKey, QStringLiteral("refresh-secret"), QStringLiteral("auth-secret")};
        QCOMPARE(linesCarrying(m_log->lines(), secrets), QStringList());
        PluginRegistry::instance().clear();
        m_log.reset();
    }

    void firstRunHasNothingToOffer()
    {
        publish({{QStringLiteral("latest_version"), QStringLiteral("42")}});
        auto run = restart();
        QCOMPARE(run->latestVersion(), 0);
        QCOMPARE(run->downloadUrl(), QString(""));
        QCOMPARE(runTask(Updater().checkForNewVersion(run->state, 1)), false);
        QVERIFY(waitForBackgroundWork());
        QVERIFY(m_notifications->posts.isEmpty());
    }

    void fetchedValuesBecomeActiveAtTheNextStart()
    {
        publish({{QStringLiteral("latest_version"), QStringLiteral("42")},
                 {QStringLiteral("download_url"), QStringLiteral("https://example.org/fennory-42.tar.gz")}});
        auto first = restart();
        first->fetch();
        QCOMPARE(first->latestVersion(), 0);
        QCOMPARE(first->config->getInt(QStringLiteral("latest_version")), 0);
        QCOMPARE(first->downloadUrl(), QString(""));

        const QList<RecordedRequest> fetches = m_server->requestsTo(kRouteFetch);
        QCOMPARE(fetches.size(), 1);
        const RecordedRequest &request = fetches.first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.url.path(), QStringLiteral("/remote-config-api/v1/projects/fennory-test/namespaces/firebase:fetch"));
        QCOMPARE(QUrlQuery(request.url).queryItemValue(QStringLiteral("key")), testProject().apiKey);
        QVERIFY(request.header("if-none-match").isEmpty());
        const QJsonObject body = request.json();
        QCOMPARE(body.value(QLatin1String("app_instance_id")).toString(), QStringLiteral("fTestInstallation000001"));
        QCOMPARE(body.value(QLatin1String("app_instance_id_token")).toString(), QStringLiteral("auth-secret"));
        QCOMPARE(body.value(QLatin1String("app_id")).toString(), testProject().appId);
        QVERIFY(!body.value(QLatin1String("sdk_version")).toString().isEmpty());
        QVERIFY(!body.value(QLatin1String("language_code")).toString().isEmpty());

        auto second = restart(13);
        QCOMPARE(second->latestVersion(), 42);
        QCOMPARE(second->downloadUrl(), QStringLiteral("https://example.org/fennory-42.tar.gz"));
        QCOMPARE(runTask(Updater().checkForNewVersion(second->state, 41)), true);

        // The next fetch tells the service what it already has.
        second->fetch();
        QCOMPARE(m_server->requestsTo(kRouteFetch).last().header("if-none-match"), QByteArray("etag-1"));
        QCOMPARE(m_server->requestsTo(kRouteCreate).size(), 1);
        QCOMPARE(failures(), QStringList());
    }

    // What another program left in place of the store: skipped at start without being read
    // whole or waited on, and replaced by the next fetch.
    void unfitStoreIsSkippedAndReplacedByTheFetch_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("300 MiB") << QStringLiteral("large") << QStringLiteral(" is larger than 1 MiB; ignoring the remote configuration in it");
        QTest::newRow("FIFO") << QStringLiteral("fifo") << QStringLiteral(" is not a regular file; ignoring the remote configuration in it");
    }

    void unfitStoreIsSkippedAndReplacedByTheFetch()
    {
        QFETCH(QString, kind);
        QFETCH(QString, line);
        const QString path = FirebaseRemoteConfig::defaultStoreFile();
        QVERIFY(QDir().mkpath(appDataFolder()));
        if (kind == QLatin1String("large")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(300LL << 20));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        publish({{QStringLiteral("latest_version"), QStringLiteral("42")}});
        auto first = restart();
        QCOMPARE(m_log->lines().filter(path + line).size(), 1);
        QCOMPARE(first->latestVersion(), 0);
        first->fetch();
        QVERIFY(QFileInfo(path).isFile());
        QVERIFY(QFileInfo(path).size() < 4096);
        QCOMPARE(restart()->latestVersion(), 42);
    }

    void fetchWithinTwelveHoursStaysOffline_data()
    {
        QTest::addColumn<qint64>("minutesLater");
        QTest::addColumn<int>("fetches");
        QTest::newRow("at once") << qint64(0) << 1;
        QTest::newRow("11 h 59 min later") << qint64(11 * 60 + 59) << 1;
        QTest::newRow("12 h 1 min later") << qint64(12 * 60 + 1) << 2;
    }

    void fetchWithinTwelveHoursStaysOffline()
    {
        QFETCH(qint64, minutesLater);
        QFETCH(int, fetches);
        publish({{QStringLiteral("latest_version"), QStringLiteral("42")}});
        restart()->fetch();
        auto second = restart();
        m_clock->advanceMilliseconds(minutesLater * 60 * 1000);
        const int requestsBefore = m_server->requests().size();
        second->fetch();
        QCOMPARE(m_server->requestsTo(kRouteFetch).size(), fetches);
        if (fetches == 1)
            QCOMPARE(m_server->requests().size(), requestsBefore);
        QCOMPARE(failures(), QStringList());
    }

    void integersAreReadStrictly_data()
    {
        QTest::addColumn<QString>("published");
        QTest::addColumn<qint64>("value");
        QTest::newRow("42") << QStringLiteral("42") << qint64(42);
        QTest::newRow("-3") << QStringLiteral("-3") << qint64(-3);
        QTest::newRow("+5") << QStringLiteral("+5") << qint64(5);
        QTest::newRow("12a") << QStringLiteral("12a") << qint64(0);
        QTest::newRow("1.5") << QStringLiteral("1.5") << qint64(0);
        QTest::newRow("leading blank") << QStringLiteral(" 7") << qint64(0);
        QTest::newRow("trailing blank") << QStringLiteral("7 ") << qint64(0);
        QTest::newRow("empty") << QString("") << qint64(0);
        QTest::newRow("beyond 64 bits") << QStringLiteral("99999999999999999999") << qint64(0);
    }

    void integersAreReadStrictly()
    {
        QFETCH(QString, published);
        QFETCH(qint64, value);
        publish({{QStringLiteral("latest_version"), published}});
        restart()->fetch();
        QCOMPARE(restart()->latestVersion(), value);
    }

    void answersWithoutNewValues_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<qint64>("latestVersion");
        ScriptedAnswer notModified = ScriptedAnswer::empty(304);
        QTest::newRow("304") << notModified << qint64(42);
        QTest::newRow("NO_CHANGE") << ScriptedAnswer::json({{QStringLiteral("state"), QStringLiteral("NO_CHANGE")}})
                                   << qint64(42);
        QTest::newRow("NO_TEMPLATE") << ScriptedAnswer::json({{QStringLiteral("state"), QStringLiteral("NO_TEMPLATE")}})
                                     << qint64(0);
        QTest::newRow("EMPTY_CONFIG") << ScriptedAnswer::json({{QStringLiteral("state"), QStringLiteral("EMPTY_CONFIG")}})
                                      << qint64(0);
    }

    void answersWithoutNewValues()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(qint64, latestVersion);
        publish({{QStringLiteral("latest_version"), QStringLiteral("42")}});
        restart()->fetch();
        m_server->answer(kRouteFetch, {answer});
        auto second = restart(13);
        QCOMPARE(second->latestVersion(), 42);
        second->fetch();
        QCOMPARE(m_server->requestsTo(kRouteFetch).size(), 2);
        QCOMPARE(failures(), QStringList());

        // A successful fetch all the same: the next start within 12 hours stays offline.
        auto third = restart(1);
        QCOMPARE(third->latestVersion(), latestVersion);
        third->fetch();
        QCOMPARE(m_server->requestsTo(kRouteFetch).size(), 2);
    }

    void templateVersionAsNumberOrText_data()
    {
        QTest::addColumn<QJsonValue>("version");
        QTest::newRow("number") << QJsonValue(7);
        QTest::newRow("text") << QJsonValue(QStringLiteral("7"));
    }

    void templateVersionAsNumberOrText()
    {
        QFETCH(QJsonValue, version);
        m_server->answer(kRouteFetch, {ScriptedAnswer::json({{QStringLiteral("state"), QStringLiteral("UPDATE")},
                                                             {QStringLiteral("entries"), QJsonObject{{QStringLiteral("latest_version"), QStringLiteral("9")}}},
                                                             {QStringLiteral("templateVersion"), version}})});
        restart()->fetch();
        QCOMPARE(failures(), QStringList());
        QCOMPARE(QJsonDocument::fromJson(storeContent()).object().value(QLatin1String("templateVersion")).toString(),
                 QStringLiteral("7"));
        QCOMPARE(restart()->latestVersion(), 9);
    }

    void failedFetchChangesNothing_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("reason");

        ScriptedAnswer malformed = ScriptedAnswer::json({});
        malformed.body = "{\"state\": \"UPDATE\", \"entries\": {";
        ScriptedAnswer huge = remoteValues({{QStringLiteral("latest_version"), QString(2 * 1024 * 1024, QLatin1Char('9'))}});
        ScriptedAnswer html = remoteValues({{QStringLiteral("latest_version"), QStringLiteral("50")}});
        html.contentType = "text/html";
        ScriptedAnswer numberEntry = ScriptedAnswer::json({{QStringLiteral("state"), QStringLiteral("UPDATE")},
                                                           {QStringLiteral("entries"), QJsonObject{{QStringLiteral("latest_version"), 50}}}});
        ScriptedAnswer unknownState = ScriptedAnswer::json({{QStringLiteral("state"), QStringLiteral("SOMETHING_ELSE")}});

        QTest::newRow("malformed JSON") << malformed << QStringLiteral("remote config fetch: malformed JSON: ");
        QTest::newRow("2 MiB") << huge << QStringLiteral("remote config fetch: the answer is larger than 1 MiB");
        QTest::newRow("wrong content type") << html << QStringLiteral("remote config fetch: the answer is not JSON but text/html");
        QTest::newRow("refused") << ScriptedAnswer::empty(403) << QStringLiteral("remote config fetch: HTTP 403");
        QTest::newRow("entry not text") << numberEntry << QStringLiteral("remote config fetch: an entry is not a string");
        QTest::newRow("unknown state") << unknownState << QStringLiteral("remote config fetch: unknown state SOMETHING_ELSE");
    }

    void failedFetchChangesNothing()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, reason);
        publish({{QStringLiteral("latest_version"), QStringLiteral("42")}});
        restart()->fetch();
        m_server->answer(kRouteFetch, {answer});
        auto second = restart(13);
        const QByteArray held = storeContent();
        second->fetch();
        QCOMPARE(failures().size(), 1);
        QVERIFY2(failures().first().startsWith(kFailed + reason), qPrintable(failures().first()));
        QCOMPARE(storeContent(), held);

        // Nothing counts as fetched: the next start asks again, and still has the old values.
        auto third = restart(1);
        QCOMPARE(third->latestVersion(), 42);
        third->fetch();
        QCOMPARE(m_server->requestsTo(kRouteFetch).size(), 3);
    }

    void overloadedServiceIsAskedAgain_data()
    {
        QTest::addColumn<QList<int>>("overloaded");
        QTest::newRow("500") << QList<int>{500};
        QTest::newRow("429") << QList<int>{429};
        QTest::newRow("503, 504") << QList<int>{503, 504};
    }

    void overloadedServiceIsAskedAgain()
    {
        QFETCH(QList<int>, overloaded);
        QList<ScriptedAnswer> script;
        for (int status : overloaded)
            script.append(ScriptedAnswer::empty(status));
        script.append(remoteValues({{QStringLiteral("latest_version"), QStringLiteral("42")}}));
        m_server->answer(kRouteFetch, script);
        restart()->fetch();
        QCOMPARE(failures(), QStringList());
        QCOMPARE(m_server->requestsTo(kRouteFetch).size(), overloaded.size() + 1);
        QCOMPARE(restart()->latestVersion(), 42);
    }

    void overloadedUntilTheTimeOutFails()
    {
        m_server->answer(kRouteFetch, {ScriptedAnswer::empty(503)});
        auto run = restart();
        run->setFetchTimeout(std::chrono::seconds(2));
        const qint64 start = m_clock->now;
        run->fetch();
        QCOMPARE(failures(), QStringList{kFailed + QStringLiteral("remote config fetch: HTTP 503 until the time-out")});
        // Asked again after 0.5 s and 1 s; the next pause, 2 s, would end past the time-out.
        QCOMPARE(m_server->requestsTo(kRouteFetch).size(), 3);
        QCOMPARE(m_clock->now - start, 1'500'000);
    }

    // Nothing holds the fetch that start-up leaves running: the registry may let the clients go
    // (the program ending, say) while it waits. It goes on with the clients it started on.
    void fetchOutlivesTheRegistry()
    {
        m_server->answer(kRouteFetch, {ScriptedAnswer::empty(503),
                                       remoteValues({{QStringLiteral("latest_version"), QStringLiteral("42")}})});
        auto run = restart();
        const qint64 deadline = m_clock->now + qint64(kFetchTimeout.count()) * 1000 * 1000;
        QCoro::Task<> fetch = QmRemoteConfigService::fetchAndStore();
        // The first answer sends it into its pause before asking again.
        QTRY_VERIFY(pausing(*m_clock, deadline));
        QCOMPARE(m_server->requestsTo(kRouteFetch).size(), 1);
        PluginRegistry::instance().clear();
        run.reset();
        m_clock->advanceMilliseconds(500);
        runTask(std::move(fetch));
        QCOMPARE(failures(), QStringList());
        QCOMPARE(m_server->requestsTo(kRouteFetch).size(), 2);
        QCOMPARE(restart()->latestVersion(), 42);
    }

    void silentServiceTimesOut_data()
    {
        QTest::addColumn<QByteArray>("route");
        QTest::addColumn<QString>("reason");
        QTest::newRow("installation") << QByteArray(kRouteCreate) << QStringLiteral("installation registration: no answer in time");
        QTest::newRow("fetch") << QByteArray(kRouteFetch) << QStringLiteral("remote config fetch: no answer in time");
    }

    void silentServiceTimesOut()
    {
        QFETCH(QByteArray, route);
        QFETCH(QString, reason);
        m_server->answer(route, {ScriptedAnswer::hangs()});
        auto run = restart();
        QCoro::Task<> fetch = QmRemoteConfigService::fetchAndStore();
        QTRY_COMPARE(m_server->requestsTo(route).size(), 1);
        // The request is waited for as long as the time-out init asked for.
        QCOMPARE(m_clock->nextAlarm(), std::optional<qint64>(m_clock->now + qint64(kFetchTimeout.count()) * 1000 * 1000));
        m_clock->advanceMilliseconds(qint64(kFetchTimeout.count()) * 1000);
        runTask(std::move(fetch));
        QCOMPARE(failures(), QStringList{kFailed + reason});
        QCOMPARE(m_server->requestsTo(route).size(), 1);
        QVERIFY(!QFile::exists(FirebaseRemoteConfig::defaultStoreFile()));
    }

    void withoutAProjectNothingGoesOut()
    {
        publish({{QStringLiteral("latest_version"), QStringLiteral("42")}});
        auto run = restart(0, FirebaseOptions());
        QCoro::Task<> fetch = QmRemoteConfigService::fetchAndStore();
        QVERIFY(fetch.isReady());
        runTask(std::move(fetch));
        QCOMPARE(run->latestVersion(), 0);
        QCOMPARE(m_server->requests().size(), 0);
        QCOMPARE(failures(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestRemoteConfig)
#include "tst_remote_config.moc"
