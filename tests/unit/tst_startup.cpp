// SPDX-License-Identifier: MIT
// The start-up sequence and the root it mounts, against recording fakes.
#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "main.h"
#include "my_app.h"
#include "services/cleaner.h"
#include "services/setting_service.h"
#include "support/fakes.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QtTest>

using namespace fennory;

class TestStartup : public QObject
{
    Q_OBJECT

    CallLog m_calls;
    std::shared_ptr<RecordingWindowService> m_windows;
    std::shared_ptr<FakeClipboardWatcher> m_watcher;
    std::shared_ptr<FakePreferencesStore> m_store;
    std::shared_ptr<RecordingNotifications> m_notifications;
    std::shared_ptr<FakeRichClipboard> m_clipboard;

private Q_SLOTS:
    void init()
    {
        auto &registry = PluginRegistry::instance();
        registry.clear();
        m_calls = {};
        m_windows = std::make_shared<RecordingWindowService>();
        m_watcher = std::make_shared<FakeClipboardWatcher>();
        m_store = std::make_shared<FakePreferencesStore>();
        m_notifications = std::make_shared<RecordingNotifications>();
        m_clipboard = std::make_shared<FakeRichClipboard>();
        m_windows->log = m_watcher->log = m_notifications->log = &m_calls;
        registry.add<WindowService>(QStringLiteral("window_service"), m_windows);
        registry.add<ClipboardWatcher>(QStringLiteral("clipboard_watcher"), m_watcher);
        registry.add<PreferencesStore>(QStringLiteral("preferences"), m_store);
        registry.add<LocalNotifications>(QStringLiteral("local_notifications"), m_notifications);
        registry.add<RichClipboard>(QStringLiteral("rich_clipboard"), m_clipboard);
        registry.add<AnalyticsClient>(QStringLiteral("analytics"), std::make_shared<RecordingAnalytics>());
        cleanerState() = {};
    }

    void cleanup()
    {
        if (MyApp *root = mountedRoot())
            delete root;
    }

    void runsItsStepsInOrder()
    {
        runTask(fennory::main());
        drainEvents();
        QCOMPARE(m_calls.calls, (QStringList{QStringLiteral("window initialise"), QStringLiteral("window hide"),
                                             QStringLiteral("window wait until ready"),
                                             QStringLiteral("watcher add listener"), QStringLiteral("watcher start")}));
        QVERIFY(mountedRoot());
        QCOMPARE(m_watcher->listeners, QList<ClipboardListener *>{mountedRoot()});

        const WindowOptions options = m_windows->readyOptions.value();
        QCOMPARE(options.size, QSize(640, 395));
        QCOMPARE(options.minimumSize, QSize(640, 371));
        QVERIFY(options.center);
        QCOMPARE(options.backgroundColor.value().alpha(), 0);
        QCOMPARE(options.skipTaskbar, false);
    }

    void readyWindowIsShownWhenTheSettingSaysSo_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("calls");
        const QStringList shown{QStringLiteral("notifications initialise"), QStringLiteral("window show"),
                                QStringLiteral("window focus")};
        QTest::newRow("never set") << QVariant() << shown;
        QTest::newRow("on") << QVariant(true) << shown;
        QTest::newRow("off") << QVariant(false) << QStringList();
    }

    void readyWindowIsShownWhenTheSettingSaysSo()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, calls);
        if (stored.isValid())
            m_store->values[preference::showMainWindow] = stored;
        runTask(fennory::main());
        m_calls = {};
        runTask(m_windows->onReady());
        drainEvents();
        QCOMPARE(m_calls.calls, calls);
    }

    void failingStepEndsStartUpThere()
    {
        LogCapture log;
        m_windows->failInitialise = true;
        spawn(fennory::main(), "main");
        drainEvents();
        QCOMPARE(m_calls.calls, QStringList{QStringLiteral("window initialise")});
        QVERIFY(!mountedRoot());
        QVERIFY(log.lines().filter(QStringLiteral("Unhandled error in main: window initialise")).size() == 1);
    }

    void rootFeedsEveryChangeToTheCleaner()
    {
        runTask(fennory::main());
        MyApp *root = mountedRoot();
        m_clipboard->copy(QStringLiteral("copied twice"));
        runTask(root->onClipboardChanged());
        runTask(root->onClipboardChanged());
        QCOMPARE(m_clipboard->writes, QStringList{QStringLiteral("copied twice")});

        root->dispose();
        drainEvents();
        QVERIFY(m_watcher->listeners.isEmpty());
        QVERIFY(!m_watcher->started);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
