// SPDX-License-Identifier: MIT
// The status-bar icon and menu against a recording status bar, and the root step that starts
// them from the "show_tray_menu" setting.
#include "core/plugin_registry.h"
#include "core/platform_error.h"
#include "core/spawn.h"
#include "my_app.h"
#include "services/setting_service.h"
#include "services/restore_point.h"
#include "services/system_tray.h"
#include "status_bar_fakes.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QtTest>

using namespace fennory;

// What each event asks for on a platform.
using Convention = QMap<QString, StatusItemAction>;
Q_DECLARE_METATYPE(Convention)

static const QStringList kSetUpCalls{
    QStringLiteral("window receiver"), QStringLiteral("announce window control"), QStringLiteral("status item receiver"),
    QStringLiteral("create icon"),     QStringLiteral("menu receiver"),           QStringLiteral("build menu"),
    QStringLiteral("attach menu"),
};

// Whether a spawned task has finished, through a flag it sets last.
static QCoro::Task<> runAndFlag(bool enable, bool *finished)
{
    co_await initSystemTray(enable);
    *finished = true;
}

class TestSystemTray : public QObject
{
    Q_OBJECT

    std::shared_ptr<RecordingStatusBar> m_bar;
    std::shared_ptr<RecordingAnalytics> m_analytics;
    std::shared_ptr<RecordingApplicationExit> m_exit;
    std::shared_ptr<FakePreferencesStore> m_store;
    std::shared_ptr<FakeClipboardWatcher> m_watcher;
    std::shared_ptr<RecordingNotifications> m_notifications;

    // The handler's own lines, without what else the debug log carries.
    static QStringList eventLines(const LogCapture &log)
    {
        return log.lines().filter(QStringLiteral("eventName:"));
    }

    // Sets the icon up completely, then forgets the calls that took.
    void setUp()
    {
        runTask(initSystemTray(true));
        m_bar->calls.clear();
    }

private Q_SLOTS:
    void init()
    {
        auto &registry = PluginRegistry::instance();
        registry.clear();
        RestorePoint::instance().forget();
        m_bar = std::make_shared<RecordingStatusBar>();
        m_analytics = std::make_shared<RecordingAnalytics>();
        m_exit = std::make_shared<RecordingApplicationExit>();
        m_store = std::make_shared<FakePreferencesStore>();
        m_watcher = std::make_shared<FakeClipboardWatcher>();
        m_notifications = std::make_shared<RecordingNotifications>();
        registry.add<StatusBarService>(m_bar);
        registry.add<AnalyticsClient>(m_analytics);
        registry.add<ApplicationExit>(m_exit);
        registry.add<PreferencesStore>(m_store);
        registry.add<ClipboardWatcher>(m_watcher);
        registry.add<LocalNotifications>(m_notifications);
    }

    void cleanup()
    {
        // Lets whatever still waits on the fakes finish before they go.
        m_bar->held.open();
        m_bar->unawaited.open();
        m_store->boolReadGate.open();
        QVERIFY(waitForBackgroundWork());
    }

    void setsUpIconMenuThenHandler_data()
    {
        QTest::addColumn<bool>("iconShown");
        QTest::newRow("status bar took the icon") << true;
        QTest::newRow("no status bar") << false;
    }

    void setsUpIconMenuThenHandler()
    {
        QFETCH(bool, iconShown);
        m_bar->iconAnswer = iconShown;
        // Nothing waits for the announcement.
        m_bar->unawaited.closed = true;
        runTask(initSystemTray(true));

        QCOMPARE(m_bar->calls, kSetUpCalls);
        QCOMPARE(m_bar->icons.size(), 1);
        const StatusIconOptions icon = m_bar->icons.first();
        QCOMPARE(icon.image, QStringLiteral("assets/app_icon.png"));
        QVERIFY(icon.isTemplate);
        QCOMPARE(icon.title, QString());
        QCOMPARE(icon.toolTip, QStringLiteral("Fennory"));

        using Kind = StatusBarMenuItem::Kind;
        const QList<StatusBarMenuItem> expectedMenu{
            {Kind::item, QStringLiteral("Show"), true},
            {Kind::item, QStringLiteral("Hide"), true},
            {Kind::separator, QString(), true},
            {Kind::item, QStringLiteral("Clean Clipboard Now"), true},
            // Nothing has been cleaned yet, so there is nothing to restore.
            {Kind::item, QStringLiteral("Restore Formatting"), false},
            {Kind::item, QStringLiteral("Pause Cleaning"), true},
            {Kind::separator, QString(), true},
            {Kind::item, QStringLiteral("Quit Fennory"), true},
        };
        QCOMPARE(m_bar->builtMenus.size(), 1);
        QCOMPARE(m_bar->menus.value(m_bar->builtMenus.first()), expectedMenu);
        QCOMPARE(m_bar->attachedMenu, std::optional<int>(m_bar->builtMenus.first()));

        // The handler is in place: a right click opens the menu.
        m_bar->calls.clear();
        m_bar->sendEvent(QStringLiteral("right-click"));
        QCOMPARE(m_bar->calls, QStringList{QStringLiteral("pop up menu")});
    }

    // "Restore Formatting" follows the restore point, also in a menu built anew, and chosen asks
    // for the restore.
    void restoreEntryFollowsTheRestorePoint()
    {
        m_store->values[preference::showTrayMenu] = true;
        setUp();
        const int first = m_bar->builtMenus.last();
        const auto restoreEnabled = [this](int menu) {
            for (const StatusBarMenuItem &item : m_bar->menus.value(menu)) {
                if (item.text == QStringLiteral("Restore Formatting"))
                    return item.enabled;
            }
            return false;
        };
        RestorePoint &point = RestorePoint::instance();
        point.keep(point.generation(), QStringLiteral(" cleaned "), {});
        QVERIFY(waitForBackgroundWork());
        QVERIFY(restoreEnabled(first));
        runTask(initSystemTray(true));
        const int second = m_bar->builtMenus.last();
        QVERIFY(second != first);
        QVERIFY(restoreEnabled(second));
        point.forget();
        QVERIFY(waitForBackgroundWork());
        QVERIFY(!restoreEnabled(second));

        LogCapture log;
        QVERIFY(m_bar->select(QStringLiteral("Restore Formatting")));
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(log.count(QStringLiteral("Restore the formatting")), 1);
        QCOMPARE(log.count(QStringLiteral("!!! Nothing to restore: the clipboard holds no cleaning of ours.")), 1);
    }

    // Pausing from the menu stores it and gives the icon a new look and a menu that resumes;
    // resuming undoes both.
    void pauseEntryShowsAndTogglesTheState()
    {
        m_store->values[preference::showTrayMenu] = true;
        setUp();
        const auto lastMenu = [this] { return m_bar->menus.value(m_bar->builtMenus.last()); };
        const auto entryTexts = [&] {
            QStringList texts;
            for (const StatusBarMenuItem &item : lastMenu())
                texts.append(item.text);
            return texts;
        };
        QVERIFY(m_bar->select(QStringLiteral("Pause Cleaning")));
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_store->values.value(preference::paused), QVariant(true));
        QCOMPARE(m_bar->icons.last().image, QStringLiteral("assets/app_icon_paused.png"));
        QCOMPARE(m_bar->icons.last().toolTip, QStringLiteral("Fennory — paused"));
        QVERIFY(entryTexts().contains(QStringLiteral("Resume Cleaning")));
        QVERIFY(!entryTexts().contains(QStringLiteral("Pause Cleaning")));
        QCOMPARE(m_bar->attachedMenu, std::optional<int>(m_bar->builtMenus.last()));

        QVERIFY(m_bar->select(QStringLiteral("Resume Cleaning")));
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_store->values.value(preference::paused), QVariant(false));
        QCOMPARE(m_bar->icons.last().image, QStringLiteral("assets/app_icon.png"));
        QCOMPARE(m_bar->icons.last().toolTip, QStringLiteral("Fennory"));
        QVERIFY(entryTexts().contains(QStringLiteral("Pause Cleaning")));
    }

    void statusItemEvents_data()
    {
        using Action = StatusItemAction;
        const Convention panels{{QStringLiteral("click"), Action::showWindow},
                                           {QStringLiteral("right-click"), Action::openMenu}};
        const Convention menuBar{{QStringLiteral("click"), Action::openMenu},
                                            {QStringLiteral("right-click"), Action::showWindow}};
        QTest::addColumn<Convention>("convention");
        QTest::addColumn<QString>("eventName");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("panel: click shows the window")
            << panels << QStringLiteral("click") << QStringList{QStringLiteral("show window")};
        QTest::newRow("panel: right-click opens the menu")
            << panels << QStringLiteral("right-click") << QStringList{QStringLiteral("pop up menu")};
        QTest::newRow("menu bar: click opens the menu")
            << menuBar << QStringLiteral("click") << QStringList{QStringLiteral("pop up menu")};
        QTest::newRow("menu bar: right-click shows the window")
            << menuBar << QStringLiteral("right-click") << QStringList{QStringLiteral("show window")};
        QTest::newRow("double-click") << panels << QStringLiteral("double-click") << QStringList();
        QTest::newRow("names are exact") << panels << QStringLiteral("Click") << QStringList();
        QTest::newRow("empty name") << panels << QString() << QStringList();
    }

    // The application does what the platform's convention says an event asks for.
    void statusItemEvents()
    {
        QFETCH(Convention, convention);
        QFETCH(QString, eventName);
        QFETCH(QStringList, calls);
        m_bar->actions = convention;
        setUp();
        LogCapture log;
        // The window command and the pop-up are not waited for.
        m_bar->unawaited.closed = true;
        m_bar->sendEvent(eventName);
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(log.lines(), QStringList{QStringLiteral("eventName: ") + eventName});
        QCOMPARE(m_bar->calls, calls);
        QVERIFY(m_analytics->names.isEmpty());
    }

    void menuEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("turns");
        // Analytics reaches the client one turn after it is started, so its line follows the
        // mark of the call made just before it was started and precedes the next call's mark.
        QTest::newRow("Show") << QStringLiteral("Show")
                              << QStringList{QStringLiteral("show window"), QStringLiteral("log: Show the main window"),
                                             QStringLiteral("after show window"),
                                             QStringLiteral("analytics show_from_tray"),
                                             QStringLiteral("after log: Show the main window")};
        QTest::newRow("Hide") << QStringLiteral("Hide")
                              << QStringList{QStringLiteral("hide window"), QStringLiteral("log: Hide the main window"),
                                             QStringLiteral("after hide window"),
                                             QStringLiteral("analytics hide_from_tray"),
                                             QStringLiteral("after log: Hide the main window")};
        QTest::newRow("Quit Fennory")
            << QStringLiteral("Quit Fennory")
            << QStringList{QStringLiteral("close window"),
                           QStringLiteral("log: Quit the application."),
                           QStringLiteral("exit request SystemNavigator.pop"),
                           QStringLiteral("after close window"),
                           QStringLiteral("after log: Quit the application."),
                           QStringLiteral("analytics quit_from_tray"),
                           QStringLiteral("after exit request SystemNavigator.pop")};
        QTest::newRow("separator") << QString() << QStringList();
    }

    void menuEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, turns);
        setUp();
        TurnLog log;
        log.markTurns = true;
        m_bar->log = &log;
        m_analytics->log = &log;
        m_exit->log = &log;
        // The window commands are not waited for: the rest of the entry's work goes on.
        m_bar->unawaited.closed = true;
        {
            DebugLinesInto lines(&log);
            QVERIFY(m_bar->select(entry));
            QVERIFY(waitForBackgroundWork());
        }
        QCOMPARE(log.calls, turns);
        const int events = turns.filter(QStringLiteral("analytics ")).size();
        QCOMPARE(m_analytics->parameters, QList<QVariantMap>(events, QVariantMap()));
        m_bar->log = nullptr;
        m_analytics->log = nullptr;
        m_exit->log = nullptr;
    }

    // Without a status bar the notice tells how to reach Fennory, once a run, whether or not
    // cleanings are announced (the "notification" setting is off here), and nothing else happens.
    void missingHostIsToldOncePerRun()
    {
        CallLog calls;
        m_notifications->log = &calls;
        setUp();
        LogCapture log;
        m_bar->sendEvent(noHostEvent);
        QVERIFY(waitForBackgroundWork());
        // Posted beside what is on screen: no other notification of ours is withdrawn.
        QCOMPARE(calls.calls.size(), 1);
        QVERIFY(calls.calls.first().startsWith(QStringLiteral("post ")));
        QCOMPARE(m_notifications->posts.size(), 1);
        QCOMPARE(m_notifications->posts.first().title, QStringLiteral("Fennory"));
        const QString body = m_notifications->posts.first().body;
        QVERIFY2(body.contains(QStringLiteral("Start Fennory again")) && body.contains(QStringLiteral("Fennory --quit")),
                 qPrintable(body));
        QVERIFY(m_bar->calls.isEmpty());
        QCOMPARE(eventLines(log), QStringList{QStringLiteral("eventName: no-host")});

        // The icon set up again, with still no status bar: the log says so, the user is not told twice.
        setUp();
        m_bar->sendEvent(noHostEvent);
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_notifications->posts.size(), 1);
        QCOMPARE(eventLines(log).size(), 2);
        m_notifications->log = nullptr;
    }

    void eventsBeforeTheHandlerAreDropped_data()
    {
        QTest::addColumn<QString>("heldAt");
        QTest::newRow("icon creation") << QStringLiteral("create icon");
        QTest::newRow("menu building") << QStringLiteral("build menu");
        QTest::newRow("menu attaching") << QStringLiteral("attach menu");
    }

    void eventsBeforeTheHandlerAreDropped()
    {
        QFETCH(QString, heldAt);
        LogCapture log;
        m_bar->holdAt = heldAt;
        bool finished = false;
        spawn(runAndFlag(true, &finished), "status-bar set-up");
        QVERIFY(!finished);
        QCOMPARE(m_bar->calls.last(), heldAt);

        m_bar->sendEvent(QStringLiteral("right-click"));
        m_bar->sendEvent(QStringLiteral("click"));
        m_bar->held.open();
        QVERIFY(waitForBackgroundWork());
        QVERIFY(finished);
        QCOMPARE(m_bar->calls, kSetUpCalls);
        QVERIFY(eventLines(log).isEmpty());

        m_bar->sendEvent(QStringLiteral("click"));
        QCOMPARE(eventLines(log), QStringList{QStringLiteral("eventName: click")});
        QCOMPARE(m_bar->calls.last(), QStringLiteral("show window"));
    }

    void laterSetUpTakesOver()
    {
        setUp();
        setUp();
        QCOMPARE(m_bar->windowReceivers.size(), 2);
        QCOMPARE(m_bar->statusItemReceivers.size(), 2);
        QCOMPARE(m_bar->menuReceivers.size(), 2);
        QVERIFY(m_bar->windowReceivers.at(0) != m_bar->windowReceivers.at(1));
        QVERIFY(m_bar->statusItemReceivers.at(0) != m_bar->statusItemReceivers.at(1));
        QVERIFY(m_bar->menuReceivers.at(0) != m_bar->menuReceivers.at(1));
        QCOMPARE(m_bar->builtMenus.size(), 2);
        QCOMPARE(m_bar->attachedMenu, std::optional<int>(m_bar->builtMenus.at(1)));

        LogCapture log;
        m_bar->sendEvent(QStringLiteral("click"));
        QCOMPARE(eventLines(log), QStringList{QStringLiteral("eventName: click")});
        QCOMPARE(m_bar->calls, QStringList{QStringLiteral("show window")});

        // The first menu's entries mean nothing to the second menu.
        m_bar->calls.clear();
        m_bar->selectIn(m_bar->builtMenus.at(0), 0);
        // The same entry of the second menu, selected after it: only its work is done.
        QVERIFY(m_bar->select(QStringLiteral("Show")));
        QTRY_COMPARE(m_analytics->names, QStringList{QStringLiteral("show_from_tray")});
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_bar->calls, QStringList{QStringLiteral("show window")});
        QCOMPARE(m_analytics->names, QStringList{QStringLiteral("show_from_tray")});
    }

    void earlierHandlerStopsAtOnceWhenANewSetUpStarts()
    {
        setUp();
        LogCapture log;
        m_bar->holdAt = QStringLiteral("create icon");
        bool finished = false;
        spawn(runAndFlag(true, &finished), "status-bar set-up");
        QVERIFY(!finished);

        // The new status item has no handler yet, and the earlier one no longer gets events.
        m_bar->sendEvent(QStringLiteral("click"));
        QVERIFY(eventLines(log).isEmpty());
        QVERIFY(!m_bar->calls.contains(QStringLiteral("show window")));

        m_bar->held.open();
        QVERIFY(waitForBackgroundWork());
        QVERIFY(finished);
        m_bar->sendEvent(QStringLiteral("click"));
        QCOMPARE(eventLines(log), QStringList{QStringLiteral("eventName: click")});
        QCOMPARE(m_bar->calls.count(QStringLiteral("show window")), 1);
    }

    void disabledRemovesTheIconAndBuildsNoMenu()
    {
        LogCapture log;
        // The removal is not waited for.
        m_bar->unawaited.closed = true;
        runTask(initSystemTray(false));
        QCOMPARE(m_bar->calls, (QStringList{QStringLiteral("window receiver"), QStringLiteral("announce window control"),
                                            QStringLiteral("status item receiver"), QStringLiteral("remove icon")}));
        QVERIFY(m_bar->menuReceivers.isEmpty());

        m_bar->sendEvent(QStringLiteral("click"));
        QVERIFY(eventLines(log).isEmpty());
        QCOMPARE(m_bar->calls.last(), QStringLiteral("remove icon"));
    }

    void failedStepEndsTheSetUp_data()
    {
        QTest::addColumn<QString>("failingStep");
        QTest::newRow("icon creation") << QStringLiteral("create icon");
        QTest::newRow("menu building") << QStringLiteral("build menu");
        QTest::newRow("menu attaching") << QStringLiteral("attach menu");
    }

    void failedStepEndsTheSetUp()
    {
        QFETCH(QString, failingStep);
        LogCapture log;
        m_bar->failAt = failingStep;
        try {
            runTask(initSystemTray(true));
            QFAIL("the set-up went on past a failed step");
        } catch (const PlatformError &error) {
            QCOMPARE(error.call(), failingStep);
        }
        QCOMPARE(m_bar->calls, kSetUpCalls.mid(0, kSetUpCalls.indexOf(failingStep) + 1));

        m_bar->sendEvent(QStringLiteral("click"));
        m_bar->sendEvent(QStringLiteral("right-click"));
        QVERIFY(eventLines(log).isEmpty());
        QCOMPARE(m_bar->calls.last(), failingStep);
    }

    void spawnedSetUpReportsItsFailure()
    {
        LogCapture log;
        m_bar->failAt = QStringLiteral("build menu");
        spawn(initSystemTray(true), "status-bar initialisation");
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(log.lines().filter(QStringLiteral("Unhandled error in status-bar initialisation: build menu")).size(), 1);
    }

    void rootStartsTheStatusBarFromTheSetting_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<bool>("statusBar");
        QTest::newRow("never set") << QVariant() << false << true;
        QTest::newRow("on") << QVariant(true) << false << true;
        QTest::newRow("off") << QVariant(false) << false << false;
        QTest::newRow("unreadable") << QVariant() << true << false;
    }

    void rootStartsTheStatusBarFromTheSetting()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, unreadable);
        QFETCH(bool, statusBar);
        if (stored.isValid())
            m_store->values[preference::showTrayMenu] = stored;
        m_store->failReads = unreadable;
        // The store answers on later turns: the root's other steps must not wait for it.
        m_store->yieldEachCall = true;
        TurnLog calls;
        m_store->log = m_watcher->log = m_bar->log = &calls;

        MyApp root;
        root.initState();
        QVERIFY(waitForBackgroundWork());

        const QStringList rootSteps{QStringLiteral("watcher add listener"), QStringLiteral("watcher start"),
                                    QStringLiteral("preferences load"), QStringLiteral("read show_tray_menu")};
        // The icon's look follows the pause, read before the icon is made.
        QStringList setUpCalls = kSetUpCalls;
        const qsizetype icon = setUpCalls.indexOf(QStringLiteral("create icon"));
        setUpCalls.insert(icon, QStringLiteral("read paused"));
        setUpCalls.insert(icon, QStringLiteral("preferences load"));
        QCOMPARE(calls.calls, statusBar ? rootSteps + setUpCalls : rootSteps);
        QCOMPARE(m_bar->calls.isEmpty(), !statusBar);
        QVERIFY(m_watcher->started);
        m_store->log = m_watcher->log = m_bar->log = nullptr;
    }

    // The store answers at once, as the real one does. Creating the icon can hold the event loop
    // for D-Bus's 25 s when the status-bar watcher never answers; the clipboard is watched first.
    void clipboardIsWatchedBeforeTheStatusBarIsSetUp()
    {
        TurnLog calls;
        m_watcher->log = m_bar->log = &calls;
        MyApp root;
        root.initState();
        QVERIFY(waitForBackgroundWork());
        const qsizetype watching = calls.calls.indexOf(QStringLiteral("watcher start"));
        const qsizetype statusBar = calls.calls.indexOf(kSetUpCalls.first());
        QVERIFY2(watching >= 0 && statusBar > watching, qPrintable(calls.calls.join(QStringLiteral(", "))));
        m_watcher->log = m_bar->log = nullptr;
    }

    void rootStepsDoNotDependOnEachOther()
    {
        // Neither a missing watcher nor a failing status bar keeps the other from starting.
        PluginRegistry::instance().clear();
        PluginRegistry::instance().add<StatusBarService>(m_bar);
        PluginRegistry::instance().add<PreferencesStore>(m_store);
        LogCapture log;
        {
            MyApp root;
            root.initState();
            QVERIFY(waitForBackgroundWork());
            QCOMPARE(m_bar->calls, kSetUpCalls);
        }

        PluginRegistry::instance().add<ClipboardWatcher>(m_watcher);
        m_bar->failAt = QStringLiteral("create icon");
        MyApp root;
        root.initState();
        QVERIFY(waitForBackgroundWork());
        QVERIFY(m_watcher->started);
        QCOMPARE(m_watcher->listeners, QList<ClipboardListener *>{&root});
        const QStringList errors = log.lines().filter(QStringLiteral("Unhandled error in "));
        QCOMPARE(errors.size(), 3);
        QVERIFY(errors.at(0).startsWith(QStringLiteral("Unhandled error in clipboard watcher registration: plugin lookup")));
        QVERIFY(errors.at(1).startsWith(QStringLiteral("Unhandled error in clipboard watcher start: plugin lookup")));
        QVERIFY(errors.at(2).startsWith(QStringLiteral("Unhandled error in status-bar initialisation: create icon")));
    }
};

QTEST_GUILESS_MAIN(TestSystemTray)
#include "tst_system_tray.moc"
