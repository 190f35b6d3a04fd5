// SPDX-License-Identifier: MIT
// The settings operations over a fake preferences store and launch-at-login service.
#include "core/plugin_registry.h"
#include "core/platform_error.h"
#include "services/setting_service.h"
#include "support/fakes.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QtTest>

using namespace fennory;

class TestSettingService : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakePreferencesStore> m_store;
    std::shared_ptr<FakeLaunchAtLogin> m_launch;
    std::shared_ptr<RecordingNotifications> m_notifications;
    CallLog m_calls;

private Q_SLOTS:
    void init()
    {
        auto &registry = PluginRegistry::instance();
        registry.clear();
        m_calls = {};
        m_store = std::make_shared<FakePreferencesStore>();
        m_store->log = &m_calls;
        m_launch = std::make_shared<FakeLaunchAtLogin>();
        m_notifications = std::make_shared<RecordingNotifications>();
        m_notifications->log = &m_calls;
        registry.add<PreferencesStore>(m_store);
        registry.add<LaunchAtLogin>(m_launch);
        registry.add<LocalNotifications>(m_notifications);
        registry.add<AppInfo>(std::make_shared<FakeAppInfo>());
    }

    // The notification setter starts the permission request without waiting: it finishes
    // before the fakes it talks to are replaced.
    void cleanup() { QVERIFY(waitForBackgroundWork()); }

    void defaultsWhenNothingIsStored()
    {
        QCOMPARE(runTask(settingShowMainWindow()), true);
        QCOMPARE(runTask(settingShowTrayMenu()), true);
        QCOMPARE(runTask(settingNotification()), false);
        QCOMPARE(runTask(settingCopyTries()), qint64(2));
        QCOMPARE(runTask(getTotalChars()), qint64(0));
        QCOMPARE(runTask(settingAutostartOnBoot()), false);
    }

    void storeIsLoadedOnceAndReadFreshEachTime()
    {
        runTask(settingCopyTries());
        m_store->values[preference::copyTries] = QVariant::fromValue(qint64(5));
        QCOMPARE(runTask(settingCopyTries()), qint64(5));
        QCOMPARE(m_calls.calls.count(QStringLiteral("read copy_tries")), 2);
    }

    // Only an edited file holds such values; a copy count below 1 would clean every single copy.
    void valuesThatCannotBeMeantReadAsAbsent_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<qint64>("read");
        QTest::addColumn<bool>("logged");
        QTest::newRow("copy tries 1") << QString(preference::copyTries) << qint64(1) << qint64(1) << false;
        QTest::newRow("copy tries 0") << QString(preference::copyTries) << qint64(0) << qint64(2) << true;
        QTest::newRow("copy tries -3") << QString(preference::copyTries) << qint64(-3) << qint64(2) << true;
        QTest::newRow("copy tries lowest") << QString(preference::copyTries) << std::numeric_limits<qint64>::min()
                                           << qint64(2) << true;
        QTest::newRow("total 0") << QString(preference::totalChars) << qint64(0) << qint64(0) << false;
        QTest::newRow("total -1") << QString(preference::totalChars) << qint64(-1) << qint64(0) << true;
    }

    void valuesThatCannotBeMeantReadAsAbsent()
    {
        QFETCH(QString, key);
        QFETCH(qint64, stored);
        QFETCH(qint64, read);
        QFETCH(bool, logged);
        LogCapture log;
        m_store->values[key] = QVariant::fromValue(stored);
        const qint64 value = runTask(key == preference::copyTries ? settingCopyTries() : getTotalChars());
        QCOMPARE(value, read);
        QCOMPARE(log.lines().filter(key + QStringLiteral(" is below")).size(), logged ? 1 : 0);
    }

    void settersWriteTheirKeys()
    {
        QCOMPARE(runTask(settingSetShowMainWindow(false)), true);
        QCOMPARE(runTask(settingSetSTrayMenu(false)), true);
        QCOMPARE(runTask(settingSetsettingCopyTries(5)), qint64(5));
        QCOMPARE(runTask(settingShowMainWindow()), false);
        QCOMPARE(runTask(settingShowTrayMenu()), false);
        QCOMPARE(runTask(settingCopyTries()), qint64(5));
        QCOMPARE(m_store->values.keys(), (QList<QString>{preference::copyTries, preference::showMainWindow,
                                                         preference::showTrayMenu}));
    }

    void refusedWritesAnswerFalse()
    {
        m_store->refuseWrites = true;
        QCOMPARE(runTask(settingSetShowMainWindow(false)), false);
        QCOMPARE(runTask(settingSetSTrayMenu(false)), false);
        QCOMPARE(runTask(settingSetNotification(true)), false);
        // The copy-tries setter answers with the value asked for, as its callers expect.
        QCOMPARE(runTask(settingSetsettingCopyTries(4)), qint64(4));
    }

    void failingStoreFailsTheCall()
    {
        m_store->failWrites = true;
        QVERIFY_THROWS_EXCEPTION(PlatformError, runTask(settingSetsettingCopyTries(3)));
        m_store->failReads = true;
        QVERIFY_THROWS_EXCEPTION(PlatformError, runTask(settingNotification()));
    }

    void notificationSetterAsksBeforeStoring()
    {
        QCOMPARE(runTask(settingSetNotification(true)), true);
        QCOMPARE(m_calls.calls.indexOf(QStringLiteral("permission request")) < m_calls.calls.indexOf(QStringLiteral("write notification=true")), true);
        QCOMPARE(runTask(settingNotification()), true);
    }

    void notificationIsStoredWhenPermissionIsRefused()
    {
        LogCapture log;
        m_notifications->permissionAnswer = false;
        QCOMPARE(runTask(settingSetNotification(true)), true);
        QTRY_COMPARE(log.count(QStringLiteral("notification status: false")), 1);
        QCOMPARE(runTask(settingNotification()), true);
    }

    void autostartReportsWhatTheServiceHas()
    {
        QCOMPARE(runTask(settingSetAutostartOnBoot(true)), true);
        QCOMPARE(m_launch->configuration.appName, QStringLiteral("Fennory"));
        QVERIFY(QFileInfo(m_launch->configuration.executablePath).isAbsolute());
        QCOMPARE(m_launch->configuration.executablePath, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
        QVERIFY(m_launch->configuration.arguments.isEmpty());
        QCOMPARE(runTask(settingAutostartOnBoot()), true);
        QCOMPARE(runTask(settingSetAutostartOnBoot(false)), false);
    }

    void failingAutostartFailsTheCall()
    {
        m_launch->failEnable = true;
        QVERIFY_THROWS_EXCEPTION(PlatformError, runTask(settingSetAutostartOnBoot(true)));
        QCOMPARE(runTask(settingAutostartOnBoot()), false);
    }
};

QTEST_GUILESS_MAIN(TestSettingService)
#include "tst_setting_service.moc"
