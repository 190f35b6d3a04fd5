// SPDX-License-Identifier: MIT
// The status item on Wayland (headless sway): our menu cannot be placed at the icon there, so a
// host's ContextMenu brings the window instead of a menu that would open mid-screen as a window
// of its own; the host draws the exported menu itself.
#include "core/plugin_registry.h"
#include "qt_status_bar_service.h"
#include "services/system_tray.h"
#include "status_bar_fakes.h"
#include "status_bar_session.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QApplication>
#include <QtTest>

using namespace fennory;

class TestStatusNotifierWayland : public QObject
{
    Q_OBJECT

    FakeStatusNotifierWatcher m_watcher;
    QWidget m_window;
    QString m_item;

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QVERIFY(m_watcher.start());
        auto &registry = PluginRegistry::instance();
        registry.clear();
        registry.add<StatusBarService>(std::make_shared<QtStatusBarService>(&m_window));
        registry.add<PreferencesStore>(std::make_shared<FakePreferencesStore>());
        registry.add<AnalyticsClient>(std::make_shared<RecordingAnalytics>());
        registry.add<ApplicationExit>(std::make_shared<RecordingApplicationExit>());
        runTask(initSystemTray(true));
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher.items().size(), 1, kHelperWaitMs);
        m_item = m_watcher.items().first();
    }

    void cleanupTestCase()
    {
        PluginRegistry::instance().clear();
    }

    void contextMenuShowsTheWindowAndNoMenu()
    {
        LogCapture log;
        ShownMenus shown;
        QCOMPARE(callItem(m_item, QStringLiteral("ContextMenu"), {10, 10}).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.isVisible(), kHelperWaitMs);
        QVERIFY2(shown.menus.isEmpty(), "a menu opened, as a window of its own");
        QCOMPARE(log.count(QStringLiteral("eventName: right-click")), 1);
        // The host's own drawing has the entries.
        MenuHost host(m_item);
        QCOMPARE(host.labels(), (QStringList{QStringLiteral("Show"), QStringLiteral("Hide"), QStringLiteral("--"),
                                             QStringLiteral("Clean Clipboard Now"), QStringLiteral("Restore Formatting"), QStringLiteral("Pause Cleaning"),
                                             QStringLiteral("--"), QStringLiteral("Quit Fennory")}));
    }

    // The token a host hands over is used for one raise and not left for later ones.
    void activationTokenIsUsedOnce()
    {
        m_window.hide();
        QCOMPARE(callItem(m_item, QStringLiteral("ProvideXdgActivationToken"), {QStringLiteral("not-a-real-token")}).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(callItem(m_item, QStringLiteral("Activate"), {10, 10}).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.isVisible(), kHelperWaitMs);
        QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
    }
};

QTEST_MAIN(TestStatusNotifierWayland)
#include "tst_status_notifier_wayland.moc"
