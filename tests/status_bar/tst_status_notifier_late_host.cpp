// SPDX-License-Identifier: MIT
// Fennory starts before the panel (at login, say): with no status bar at all it waits with an
// XEmbed icon, and when a StatusNotifierWatcher appears the item registers with it and the
// XEmbed icon goes, so the panel shows one icon and its clicks reach the application.
#include "core/plugin_registry.h"
#include "qt_status_bar_service.h"
#include "services/system_tray.h"
#include "status_bar_fakes.h"
#include "status_bar_session.h"
#include "support/run_task.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QtTest>

using namespace fennory;

class TestStatusNotifierLateHost : public QObject
{
    Q_OBJECT

    QWidget m_window;

private Q_SLOTS:
    void watcherThatStartsLaterGetsTheItem()
    {
        auto &registry = PluginRegistry::instance();
        registry.clear();
        registry.add<StatusBarService>(std::make_shared<QtStatusBarService>(&m_window));
        registry.add<PreferencesStore>(std::make_shared<FakePreferencesStore>());
        registry.add<AnalyticsClient>(std::make_shared<RecordingAnalytics>());
        registry.add<ApplicationExit>(std::make_shared<RecordingApplicationExit>());

        runTask(initSystemTray(true));
        QCOMPARE(m_window.findChildren<QSystemTrayIcon *>().size(), 1);

        FakeStatusNotifierWatcher watcher;
        QVERIFY(watcher.start());
        QTRY_COMPARE_WITH_TIMEOUT(watcher.items().size(), 1, kHelperWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.findChildren<QSystemTrayIcon *>().isEmpty(), kHelperWaitMs);

        const QDBusMessage answer = callItem(watcher.items().first(), QStringLiteral("Activate"), {10, 10});
        QCOMPARE(answer.type(), QDBusMessage::ReplyMessage);
        QVERIFY(m_window.isVisible());
        registry.clear();
    }
};

QTEST_MAIN(TestStatusNotifierLateHost)
#include "tst_status_notifier_late_host.moc"
