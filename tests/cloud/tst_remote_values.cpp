// SPDX-License-Identifier: MIT
// Start-up's remote configuration calls, the two remote-value providers and the update check,
// against recording fakes.
#include "cloud/cloud_fakes.h"
#include "controllers/remoteconfig_controller.h"
#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "services/setting_service.h"
#include "services/updater.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QtTest>

using namespace fennory;

class TestRemoteValues : public QObject
{
    Q_OBJECT

    CallLog m_calls;
    std::shared_ptr<RecordingRemoteConfig> m_config;
    std::shared_ptr<RecordingNotifications> m_notifications;
    std::shared_ptr<FakePreferencesStore> m_store;

private Q_SLOTS:
    void init()
    {
        m_calls = {};
        m_config = std::make_shared<RecordingRemoteConfig>();
        m_notifications = std::make_shared<RecordingNotifications>();
        m_store = std::make_shared<FakePreferencesStore>();
        m_config->log = m_notifications->log = &m_calls;
        auto &registry = PluginRegistry::instance();
        registry.clear();
        registry.add<RemoteConfig>(m_config);
        registry.add<LocalNotifications>(m_notifications);
        registry.add<PreferencesStore>(m_store);
    }

    void initAppliesSettingsAndDefaultsThenActivates()
    {
        QCOMPARE(runTask(QmRemoteConfigService::init()), false);
        QCOMPARE(m_calls.calls, (QStringList{QStringLiteral("remote settings 10 s/43200 s"),
                                             QStringLiteral("remote defaults latest_version=0"),
                                             QStringLiteral("remote activate"),
                                             QStringLiteral("remote ensure initialised")}));
    }

    void initDoesNotWaitForTheActivation()
    {
        m_config->activateGate.closed = true;
        QCOMPARE(runTask(QmRemoteConfigService::init()), false);
        QCOMPARE(m_calls.calls.last(), QStringLiteral("remote activate"));
        m_config->activateGate.open();
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_calls.calls.last(), QStringLiteral("remote ensure initialised"));
    }

    void initFailsWithItsSettingsOrDefaults_data()
    {
        QTest::addColumn<bool>("failSettings");
        QTest::addColumn<QString>("lastCall");
        QTest::newRow("settings") << true << QStringLiteral("remote settings 10 s/43200 s");
        QTest::newRow("defaults") << false << QStringLiteral("remote defaults latest_version=0");
    }

    void initFailsWithItsSettingsOrDefaults()
    {
        QFETCH(bool, failSettings);
        QFETCH(QString, lastCall);
        m_config->failSettings = failSettings;
        m_config->failDefaults = !failSettings;
        QVERIFY_THROWS_EXCEPTION(PlatformError, runTask(QmRemoteConfigService::init()));
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_calls.calls.last(), lastCall);
    }

    void fetchAndStoreLogsItsOutcome_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fetched") << false << QStringList{QStringLiteral("Remote config fetching for next time.")};
        QTest::newRow("failed") << true
                                << QStringList{QStringLiteral("Remote config fetching for next time."),
                                               QStringLiteral("Remote config fetch failed: remote config fetch: refused by the test")};
    }

    void fetchAndStoreLogsItsOutcome()
    {
        QFETCH(bool, fail);
        QFETCH(QStringList, lines);
        m_config->failFetch = fail;
        LogCapture log;
        runTask(QmRemoteConfigService::fetchAndStore());
        QCOMPARE(log.lines(), lines);
        QCOMPARE(m_calls.calls, QStringList{QStringLiteral("remote fetch")});
    }

    void providersKeepTheirFirstValue()
    {
        m_config->ints[QStringLiteral("latest_version")] = 42;
        m_config->strings[QStringLiteral("download_url")] = QStringLiteral("https://example.org/a");
        ProviderContainer run;
        QCOMPARE(run.read(latestVersionProvider), 42);
        QCOMPARE(run.read(downloadUrlProvider), QStringLiteral("https://example.org/a"));

        m_config->ints[QStringLiteral("latest_version")] = 43;
        m_config->strings.remove(QStringLiteral("download_url"));
        QCOMPARE(run.read(latestVersionProvider), 42);
        QCOMPARE(run.read(downloadUrlProvider), QStringLiteral("https://example.org/a"));

        ProviderContainer nextRun;
        QCOMPARE(nextRun.read(latestVersionProvider), 43);
        QCOMPARE(nextRun.read(downloadUrlProvider), QString(""));
    }

    void updateCheck_data()
    {
        QTest::addColumn<qint64>("published");
        QTest::addColumn<qint64>("running");
        QTest::addColumn<QVariant>("notificationSetting");
        QTest::addColumn<bool>("newer");
        QTest::newRow("41 of 42") << qint64(42) << qint64(41) << QVariant() << true;
        QTest::newRow("41 of 42, notifications off") << qint64(42) << qint64(41) << QVariant(false) << true;
        QTest::newRow("41 of 42, notifications on") << qint64(42) << qint64(41) << QVariant(true) << true;
        QTest::newRow("42 of 42") << qint64(42) << qint64(42) << QVariant() << false;
        QTest::newRow("43 of 42") << qint64(42) << qint64(43) << QVariant() << false;
        QTest::newRow("nothing published") << qint64(0) << qint64(0) << QVariant() << false;
    }

    void updateCheck()
    {
        QFETCH(qint64, published);
        QFETCH(qint64, running);
        QFETCH(QVariant, notificationSetting);
        QFETCH(bool, newer);
        if (notificationSetting.isValid())
            m_store->values[preference::notification] = notificationSetting;
        m_config->ints[QStringLiteral("latest_version")] = published;
        ProviderContainer run;

        QCoro::Task<bool> check = Updater().checkForNewVersion(run, running);
        QVERIFY(check.isReady());
        QCOMPARE(runTask(std::move(check)), newer);
        QVERIFY(waitForBackgroundWork());
        const QStringList told{QStringLiteral("clear all"),
                               QStringLiteral("post New Fennory version available! | "
                                              "Open the application to update to the latest version.")};
        QCOMPARE(m_calls.calls, newer ? told : QStringList());
        for (const RecordingNotifications::Post &post : m_notifications->posts)
            QVERIFY(post.id >= 0 && post.id <= 9999);
    }

    void everyCheckOfARunComparesWithTheSameValue()
    {
        m_config->ints[QStringLiteral("latest_version")] = 42;
        ProviderContainer run;
        QVERIFY(runTask(Updater().checkForNewVersion(run, 41)));
        m_config->ints[QStringLiteral("latest_version")] = 40;
        QVERIFY(runTask(Updater().checkForNewVersion(run, 41)));
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_calls.calls.count(QStringLiteral("clear all")), 2);
        QCOMPARE(m_notifications->posts.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestRemoteValues)
#include "tst_remote_values.moc"
