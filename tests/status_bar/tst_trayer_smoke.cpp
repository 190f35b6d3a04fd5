// SPDX-License-Identifier: MIT
// The icon in a real XEmbed tray: trayer under openbox on a private X server, with no
// StatusNotifierWatcher on the bus, clicked with xdotool.
#include "core/plugin_registry.h"
#include "qt_status_bar_service.h"
#include "services/system_tray.h"
#include "status_bar_fakes.h"
#include "status_bar_session.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QApplication>
#include <QMenu>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QtTest>

using namespace fennory;

static const QString kNoHost = QStringLiteral("no status-bar host; start Fennory again to bring its window back");

static QMenu *openMenu()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// openbox announces its desktops on the root window once it manages the screen.
static bool windowManagerRunning()
{
    return xdotool({QStringLiteral("get_num_desktops")}).has_value();
}

class TestTrayerSmoke : public QObject
{
    Q_OBJECT

    HelperProcess m_openbox;
    HelperProcess m_trayer;
    QWidget m_window;
    std::shared_ptr<RecordingAnalytics> m_analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingNotifications> m_notifications = std::make_shared<RecordingNotifications>();
    QSystemTrayIcon *m_icon = nullptr;

    // Puts the pointer on the middle of the icon; true once the icon has it. trayer lays its icons
    // out again after taking one, so the place is only known once the pointer entered the icon.
    bool pointAtIcon()
    {
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        const auto trayWindow = std::find_if(windows.begin(), windows.end(), [](const QWidget *window) {
            return window->inherits("QSystemTrayIconSys");
        });
        const QPoint centre = m_icon->geometry().center();
        if (trayWindow == windows.end() || !xdotool({QStringLiteral("mousemove"),
                                                      QString::number(centre.x()), QString::number(centre.y())}))
            return false;
        QCoreApplication::processEvents();
        return (*trayWindow)->underMouse() && m_icon->geometry().center() == centre;
    }

    bool clickIcon(int button)
    {
        if (!QTest::qWaitFor([this] { return pointAtIcon(); }, kHelperWaitMs))
            return false;
        return xdotool({QStringLiteral("click"), QString::number(button)}).has_value();
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *program : {"openbox", "trayer", "xdotool"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty(), program);
        QVERIFY(m_openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}));
        QTRY_VERIFY_WITH_TIMEOUT(windowManagerRunning(), kHelperWaitMs);
        m_window.setWindowTitle(QStringLiteral("main window"));
        auto &registry = PluginRegistry::instance();
        registry.clear();
        // A short wait for a status bar: none comes until the test starts one.
        registry.add<StatusBarService>(std::make_shared<QtStatusBarService>(&m_window, std::chrono::milliseconds(300)));
        registry.add<AnalyticsClient>(m_analytics);
        registry.add<LocalNotifications>(m_notifications);
        registry.add<ApplicationExit>(std::make_shared<RecordingApplicationExit>());
        registry.add<PreferencesStore>(std::make_shared<FakePreferencesStore>());
    }

    void cleanup()
    {
        if (QMenu *menu = openMenu())
            menu->close();
        m_window.hide();
    }

    void cleanupTestCase()
    {
        PluginRegistry::instance().clear();
    }

    // No tray a while after the icon was asked for: a line each time, a notification the first time.
    void missingTrayIsReported()
    {
        LogCapture log;
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        runTask(initSystemTray(true));
        QTRY_COMPARE_WITH_TIMEOUT(log.lines().filter(kNoHost).size(), 1, kHelperWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_notifications->posts.size(), 1, kHelperWaitMs);
        QVERIFY(m_notifications->posts.first().body.contains(QStringLiteral("Fennory --quit")));
        runTask(initSystemTray(true));
        QTRY_COMPARE_WITH_TIMEOUT(log.lines().filter(kNoHost).size(), 2, kHelperWaitMs);
        QCOMPARE(log.count(QStringLiteral("eventName: no-host")), 2);
        QCOMPARE(m_notifications->posts.size(), 1);
    }

    void iconMovesIntoATrayThatStartsLater()
    {
        QVERIFY(m_trayer.start(QStringLiteral("trayer"),
                               {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                                QStringLiteral("--height"), QStringLiteral("32"), QStringLiteral("--SetDockType"),
                                QStringLiteral("true"), QStringLiteral("--SetPartialStrut"), QStringLiteral("true")}));
        const QList<QSystemTrayIcon *> icons = m_window.findChildren<QSystemTrayIcon *>();
        QCOMPARE(icons.size(), 1);
        m_icon = icons.first();
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), kHelperWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_icon->geometry().isValid() && !m_icon->geometry().isEmpty(), kHelperWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(pointAtIcon(), kHelperWaitMs);
    }

    void leftClickShowsTheWindowOnly()
    {
        QVERIFY(m_icon);
        LogCapture log;
        ShownMenus shown;
        QVERIFY(clickIcon(1));
        QTRY_VERIFY_WITH_TIMEOUT(m_window.isVisible(), kHelperWaitMs);
        QVERIFY2(shown.menus.isEmpty(), "a left click opened a menu");
        QCOMPARE(log.count(QStringLiteral("eventName: click")), 1);
    }

    // The menu opens at the icon, below it in this tray along the top of the screen.
    void rightClickOpensTheMenuAtTheIcon()
    {
        QVERIFY(m_icon);
        LogCapture log;
        ShownMenus shown;
        QVERIFY(clickIcon(3));
        QTRY_VERIFY_WITH_TIMEOUT(openMenu(), kHelperWaitMs);
        QMenu *menu = openMenu();
        QCOMPARE(shown.menus, QList<QPointer<QMenu>>{menu});
        QStringList labels;
        for (const QAction *action : menu->actions())
            labels.append(action->isSeparator() ? QStringLiteral("--") : action->text());
        QCOMPARE(labels, (QStringList{QStringLiteral("Show"), QStringLiteral("Hide"), QStringLiteral("--"),
                                      QStringLiteral("Clean Clipboard Now"), QStringLiteral("Restore Formatting"), QStringLiteral("Pause Cleaning"),
                                      QStringLiteral("--"), QStringLiteral("Quit Fennory")}));
        // Not at the pointer, in the middle of the icon: just below the icon (Qt may shift a
        // popup opened during a click by a pixel).
        const QRect icon = m_icon->geometry();
        QVERIFY2(menu->geometry().top() > icon.bottom() && menu->geometry().top() <= icon.bottom() + 2,
                 qPrintable(QStringLiteral("menu top %1, icon bottom %2").arg(menu->geometry().top()).arg(icon.bottom())));
        // Sideways at the icon, as far as the screen's edge lets it.
        QVERIFY(menu->geometry().left() <= icon.right() && menu->geometry().right() >= icon.left());
        QVERIFY(!m_window.isVisible());
        QCOMPARE(log.count(QStringLiteral("eventName: right-click")), 1);

        // An entry of that menu, clicked.
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAction *show = menu->actions().first();
        QVERIFY(clickAt(menu->mapToGlobal(menu->actionGeometry(show).center()), 1));
        QTRY_COMPARE_WITH_TIMEOUT(m_analytics->names, QStringList{QStringLiteral("show_from_tray")}, kHelperWaitMs);
        QVERIFY(m_window.isVisible());
    }
};

QTEST_MAIN(TestTrayerSmoke)
#include "tst_trayer_smoke.moc"
