// SPDX-License-Identifier: MIT
// Start-up with the real cloud clients: offline in a plain build, and not held up by a cloud
// service that never answers; afterwards the UI's errors are kept as crash reports.
#include "cloud/cloud_test_support.h"
#include "cloud/troublesome_widget.h"
#include "core/plugin_registry.h"
#include "firebase_cloud_core.h"
#include "firebase_options.h"
#include "firebase_remote_config.h"
#include "guarded_application.h"
#include "local_analytics_client.h"
#include "local_crash_reporting.h"
#include "main.h"
#include "my_app.h"
#include "services/analytics.h"
#include "support/fakes.h"
#include "support/log_capture.h"
#include "support/mounted_root.h"
#include "support/run_task.h"
#include "support/startup_plugins.h"

#include <QtTest>

using namespace fennory;

// The cloud core as a deployment with a project has it, whatever this build was configured with.
class DeployedProject : public CloudCore
{
public:
    std::shared_ptr<FirebaseCloudCore> real = std::make_shared<FirebaseCloudCore>(FirebaseCloudCore::defaultInstallationFile());

    QCoro::Task<> initializeApp(FirebaseOptions) override { return real->initializeApp(testProject()); }
    std::optional<FirebaseOptions> options() const override { return real->options(); }
    QCoro::Task<InstallationAuth> installationAuth(Deadline deadline) override
    {
        return real->installationAuth(deadline);
    }
};

// The real remote configuration, remembering the settings start-up asks for.
class RecordingRemoteSettings : public RemoteConfig
{
public:
    std::shared_ptr<FirebaseRemoteConfig> real = std::make_shared<FirebaseRemoteConfig>(FirebaseRemoteConfig::defaultStoreFile());
    std::optional<RemoteConfigSettings> asked;

    QCoro::Task<> setConfigSettings(RemoteConfigSettings settings) override
    {
        asked = settings;
        return real->setConfigSettings(settings);
    }
    QCoro::Task<> setDefaults(QVariantMap defaults) override { return real->setDefaults(defaults); }
    QCoro::Task<bool> activate() override { return real->activate(); }
    QCoro::Task<> ensureInitialized() override { return real->ensureInitialized(); }
    QCoro::Task<> fetch() override { return real->fetch(); }
    qint64 getInt(const QString &key) const override { return real->getInt(key); }
    QString getString(const QString &key) const override { return real->getString(key); }
};

class TestCloudStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<HttpTestServer> m_server;
    std::shared_ptr<RecordingRemoteSettings> m_remote;
    std::shared_ptr<FakeClock> m_clock;

    // Everything but the cloud as fakes; the cloud clients real, on the test's HOME.
    void registerPlugins(std::shared_ptr<CloudCore> cloud)
    {
        m_remote = std::make_shared<RecordingRemoteSettings>();
        m_clock = std::make_shared<FakeClock>();
        StartupPlugins plugins;
        plugins.analytics = std::make_shared<LocalAnalyticsClient>(LocalAnalyticsClient::defaultPath());
        plugins.cloud = std::move(cloud);
        plugins.crashes = std::make_shared<LocalCrashReporting>(LocalCrashReporting::defaultFolder());
        plugins.remote = m_remote;
        plugins.clock = m_clock;
        registerStartupPlugins(plugins);
    }

    static int crashReports()
    {
        return QDir(LocalCrashReporting::defaultFolder()).entryList({QStringLiteral("*.json")}, QDir::Files).size();
    }

    // A paint error after start-up becomes a crash report, and painting goes on.
    static void paintErrorIsReported()
    {
        Troublesome widget;
        widget.resize(120, 80);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        widget.throwIn = QStringLiteral("paint");
        widget.repaint();
        QTRY_COMPARE(crashReports(), 1);
        const int paints = widget.paints;
        widget.repaint();
        QCOMPARE(widget.paints, paints + 1);
        QCOMPARE(crashReports(), 1);
    }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<HttpTestServer>();
        pointCloudServicesAt(*m_server);
        QVERIFY(QDir(LocalCrashReporting::defaultFolder()).removeRecursively());
    }

    void cleanup()
    {
        delete mountedRoot();
        setUiErrorHandler({});
        PluginRegistry::instance().clear();
    }

    void plainBuildWorksOffline()
    {
        if (DefaultFirebaseOptions::currentPlatform.isConfigured())
            QSKIP("this build is configured with a cloud project");
        registerPlugins(std::make_shared<FirebaseCloudCore>(FirebaseCloudCore::defaultInstallationFile()));
        LogCapture log;

        // Nothing waits for the network: start-up is over when the call returns.
        QCoro::Task<> start = fennory::main();
        QVERIFY(start.isReady());
        runTask(std::move(start));
        QVERIFY(mountedRoot());
        QCoro::Task<> event = Analytics::analyticsLogEvent(AnalyticsEventType::distribution_dmg);
        runTask(std::move(event));
        QVERIFY(waitForBackgroundWork());

        QCOMPARE(log.lines().filter(QStringLiteral("Remote config fetch")),
                 QStringList{QStringLiteral("Remote config fetching for next time.")});
        QCOMPARE(m_server->requests().size(), 0);
        QVERIFY(!QFile::exists(FirebaseCloudCore::defaultInstallationFile()));
        paintErrorIsReported();
    }

    void silentCloudHoldsNothingUp()
    {
        m_server->answer(kRouteCreate, {ScriptedAnswer::hangs()});
        m_server->answer(kRouteCollect, {ScriptedAnswer::hangs()});
        registerPlugins(std::make_shared<DeployedProject>());
        LogCapture log;

        QCoro::Task<> start = fennory::main();
        QVERIFY(start.isReady());
        runTask(std::move(start));
        QVERIFY(mountedRoot());
        QCoro::Task<> event = Analytics::analyticsLogEvent(AnalyticsEventType::distribution_dmg);
        runTask(std::move(event));

        QCOMPARE(m_remote->asked->fetchTimeout, std::chrono::seconds(10));
        QCOMPARE(m_remote->asked->minimumFetchInterval, std::chrono::seconds(43200));
        const QString failed = QStringLiteral("Remote config fetch failed: ");
        // The registration is out and goes unanswered until its deadline has passed.
        QTRY_COMPARE(m_server->requestsTo(kRouteCreate).size(), 1);
        QVERIFY(log.lines().filter(failed).isEmpty());
        m_clock->advanceMilliseconds(10'000);
        QTRY_COMPARE(log.lines().filter(failed).size(), 1);
        QCOMPARE(log.lines().filter(failed),
                 QStringList{failed + QStringLiteral("installation registration: no answer in time")});
        QCOMPARE(m_server->requestsTo(kRouteCreate).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestsTo(kRouteCollect).size(), 1, 10000);
        paintErrorIsReported();
    }
};

int main(int argc, char *argv[])
{
    GuardedApplication application(argc, argv);
    TestCloudStartup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cloud_startup.moc"
