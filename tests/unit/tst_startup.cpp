// SPDX-License-Identifier: MIT
// The start-up sequence and the root it mounts, against recording fakes.
#include "app_shell.h"
#include "cloud/cloud_fakes.h"
#include "core/spawn.h"
#include "engine_view.h"
#include "firebase_options.h"
#include "guarded_application.h"
#include "main.h"
#include "my_app.h"
#include "services/cleaner.h"
#include "services/setting_service.h"
#include "support/fakes.h"
#include "support/log_capture.h"
#include "support/mounted_root.h"
#include "support/run_task.h"
#include "support/startup_plugins.h"
#include "theme.h"

#include <QLayout>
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
    std::shared_ptr<RecordingCloudCore> m_cloud;
    std::shared_ptr<RecordingRemoteConfig> m_remote;
    std::shared_ptr<RecordingCrashReporting> m_crashes;

    // Whether the UI toolkit's errors go to the crash-reporting client: one is handed in.
    bool crashHookInstalled()
    {
        const qsizetype before = m_crashes->recorded.size();
        reportUiError(UiError{QStringLiteral("probe"), {}});
        return m_crashes->recorded.size() > before;
    }

private Q_SLOTS:
    void init()
    {
        m_calls = {};
        m_windows = std::make_shared<RecordingWindowService>();
        m_watcher = std::make_shared<FakeClipboardWatcher>();
        m_store = std::make_shared<FakePreferencesStore>();
        m_notifications = std::make_shared<RecordingNotifications>();
        m_clipboard = std::make_shared<FakeRichClipboard>();
        m_cloud = std::make_shared<RecordingCloudCore>();
        m_remote = std::make_shared<RecordingRemoteConfig>();
        m_crashes = std::make_shared<RecordingCrashReporting>();
        m_windows->log = m_watcher->log = m_notifications->log = m_cloud->log = m_remote->log = &m_calls;
        StartupPlugins plugins;
        plugins.windows = m_windows;
        plugins.watcher = m_watcher;
        plugins.store = m_store;
        plugins.notifications = m_notifications;
        plugins.clipboard = m_clipboard;
        plugins.cloud = m_cloud;
        plugins.crashes = m_crashes;
        plugins.remote = m_remote;
        registerStartupPlugins(plugins);
        cleanerState() = {};
        setUiErrorHandler({});
    }

    void cleanup()
    {
        if (MyApp *root = mountedRoot())
            delete root;
    }

    void runsItsStepsInOrder()
    {
        runTask(fennory::main());
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_calls.calls, (QStringList{QStringLiteral("window initialise"), QStringLiteral("window hide"),
                                             QStringLiteral("window wait until ready"), QStringLiteral("cloud initialise"),
                                             QStringLiteral("remote settings 10 s/43200 s"),
                                             QStringLiteral("remote defaults latest_version=0"),
                                             QStringLiteral("remote activate"), QStringLiteral("remote ensure initialised"),
                                             QStringLiteral("remote fetch"), QStringLiteral("watcher add listener"),
                                             QStringLiteral("watcher start")}));
        QVERIFY(mountedRoot());
        QCOMPARE(m_cloud->initialised->projectId, DefaultFirebaseOptions::currentPlatform.projectId);
        QCOMPARE(m_cloud->initialised->apiKey, DefaultFirebaseOptions::currentPlatform.apiKey);
        QVERIFY(crashHookInstalled());
        QCOMPARE(m_watcher->listeners, QList<ClipboardListener *>{mountedRoot()});

        const WindowOptions options = m_windows->readyOptions.value();
        QCOMPARE(options.size, QSize(640, 720));
        QCOMPARE(options.minimumSize, QSize(640, 371));
        QVERIFY(options.center);
        QCOMPARE(options.backgroundColor.value().alpha(), 0);
        QCOMPARE(options.skipTaskbar, false);
    }

    void theShellFillsTheHostsEngineView()
    {
        QWidget window;
        auto *engineView = new QWidget(&window);
        attachEngineView(engineView);
        runTask(fennory::main());
        QVERIFY(waitForBackgroundWork());
        auto *shell = engineView->findChild<ApplicationShell *>();
        QVERIFY(shell);
        QVERIFY(engineView->layout()->indexOf(shell) >= 0);
        QCOMPARE(window.windowTitle(), QStringLiteral("Fennory - Clean Formatting"));
        window.resize(640, 395);
        engineView->resize(640, 395);
        engineView->layout()->activate();
        QCOMPARE(shell->size(), QSize(640, 395));

        // The window around it changes appearance with the application.
        auto theme = sharedState().read(themeProvider);
        for (Brightness brightness : {Brightness::Dark, Brightness::Light, Brightness::Dark}) {
            theme->setBrightness(brightness);
            QCOMPARE(window.palette().color(QPalette::Window), theme->palette().color(QPalette::Window));
        }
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
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_calls.calls, calls);
    }

    void failingStepEndsStartUpThere()
    {
        LogCapture log;
        m_windows->failInitialise = true;
        spawn(fennory::main(), "main");
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_calls.calls, QStringList{QStringLiteral("window initialise")});
        QVERIFY(!mountedRoot());
        QVERIFY(log.lines().filter(QStringLiteral("Unhandled error in main: window initialise")).size() == 1);
    }

    void waitsForRemoteInitButNotForTheFetch()
    {
        m_remote->defaultsGate.closed = true;
        m_remote->activateGate.closed = true;
        m_remote->fetchGate.closed = true;
        spawn(fennory::main(), "main");
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_calls.calls.last(), QStringLiteral("remote defaults latest_version=0"));
        QVERIFY(!mountedRoot());

        m_remote->defaultsGate.open();
        QVERIFY(waitForBackgroundWork());
        // Neither the activation nor the fetch has finished, and the root is mounted.
        QCOMPARE(m_calls.calls.mid(m_calls.calls.indexOf(QStringLiteral("remote activate"))),
                 (QStringList{QStringLiteral("remote activate"), QStringLiteral("remote fetch"),
                              QStringLiteral("watcher add listener"), QStringLiteral("watcher start")}));
        QVERIFY(mountedRoot());
        m_remote->activateGate.open();
        m_remote->fetchGate.open();
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_calls.calls.count(QStringLiteral("remote ensure initialised")), 1);
    }

    void failingCloudStepEndsStartUpThere_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("hookInstalled");
        QTest::newRow("cloud initialise") << QStringLiteral("cloud initialise") << false;
        QTest::newRow("remote settings") << QStringLiteral("remote settings 10 s/43200 s") << true;
        QTest::newRow("remote defaults") << QStringLiteral("remote defaults latest_version=0") << true;
    }

    void failingCloudStepEndsStartUpThere()
    {
        QFETCH(QString, failing);
        QFETCH(bool, hookInstalled);
        m_cloud->failInitialise = failing.startsWith(QStringLiteral("cloud"));
        m_remote->failSettings = failing.startsWith(QStringLiteral("remote settings"));
        m_remote->failDefaults = failing.startsWith(QStringLiteral("remote defaults"));
        LogCapture log;
        spawn(fennory::main(), "main");
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_calls.calls.last(), failing);
        QVERIFY(!m_calls.calls.contains(QStringLiteral("remote fetch")));
        QVERIFY(!mountedRoot());
        QCOMPARE(log.lines().filter(QStringLiteral("Unhandled error in main: ")).size(), 1);
        QCOMPARE(crashHookInstalled(), hookInstalled);

        // The window still comes up when it is ready.
        m_calls = {};
        runTask(m_windows->onReady());
        QCOMPARE(m_calls.calls, (QStringList{QStringLiteral("notifications initialise"), QStringLiteral("window show"),
                                             QStringLiteral("window focus")}));
    }

    void rootFeedsEveryChangeToTheCleaner()
    {
        runTask(fennory::main());
        MyApp *root = mountedRoot();
        m_clipboard->copy(QStringLiteral("copied twice"));
        runTask(root->onClipboardChanged(m_clipboard->latestChange(100)));
        m_clipboard->copy(QStringLiteral("copied twice"));
        runTask(root->onClipboardChanged(m_clipboard->latestChange(200)));
        QCOMPARE(m_clipboard->writes, QStringList{QStringLiteral("copied twice")});

        root->dispose();
        QVERIFY(waitForBackgroundWork());
        QVERIFY(m_watcher->listeners.isEmpty());
        QVERIFY(!m_watcher->started);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
