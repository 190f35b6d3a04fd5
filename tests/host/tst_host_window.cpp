// SPDX-License-Identifier: MIT
// The main window's set-up on a real X server: the frame it keeps, the visibility it leaves,
// the plugins it registers, the content right under the title bar, and the background with and without a
// compositing manager.
#include "blurry_container_view_controller.h"
#include "main_app_window.h"

#include "analytics_client/analytics_client.h"
#include "app_info/app_info.h"
#include "application_exit/application_exit.h"
#include "clipboard/clipboard_watcher.h"
#include "clipboard/rich_clipboard.h"
#include "cloud_core/cloud_core.h"
#include "core/plugin_registry.h"
#include "crash_reporting/crash_reporting.h"
#include "launch_at_login/launch_at_login.h"
#include "native_toolkit/native_toolkit.h"
#include "notifications/local_notifications.h"
#include "preferences/preferences_store.h"
#include "remote_config/remote_config.h"
#include "screen_info/screen_info.h"
#include "status_bar/status_bar_service.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "system_colours/system_colours.h"
#include "url_opener/url_opener.h"
#include "window_service/window_service.h"
#include "window_utilities/window_utilities.h"

#include <QGuiApplication>
#include <QToolBar>
#include <QtTest>
#include <xcb/xcb.h>

using namespace fennory;

// The plugin table: every key once, in the order the host registers them.
static const QStringList kPluginKeys{
    "system_colours", "clipboard_watcher", "analytics", "cloud_core", "crash_reporting", "remote_config",
    "local_notifications", "native_toolkit",
    "window_utilities", "app_info", "rich_clipboard", "screen_info", "preferences", "status_bar",
    "url_opener", "window_service", "application_exit", "launch_at_login"};

// Plays a compositing manager: owns _NET_WM_CM_S0 for as long as it lives. The test server has
// one screen.
class CompositorSelection
{
public:
    CompositorSelection()
        : m_connection(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection())
        , m_window(xcb_generate_id(m_connection))
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        static const char name[] = "_NET_WM_CM_S0";
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
        xcb_set_selection_owner(m_connection, m_window, atom->atom, XCB_CURRENT_TIME);
        free(atom);
        xcb_flush(m_connection);
    }
    ~CompositorSelection()
    {
        // The selection goes with its owner window.
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_window;
};

class TestHostWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { PluginRegistry::instance().clear(); }
    void cleanup() { PluginRegistry::instance().clear(); }

    void setUpKeepsTheFrameAndLeavesTheWindowHidden()
    {
        MainAppWindow window;
        const QRect before = window.geometry();
        window.setUp(PluginRegistry::instance());
        QVERIFY(!window.isVisible());
        QCOMPARE(window.geometry(), before);

        // A window whose frame nobody chose takes its layout's preferred size when first shown.
        runTask(platform<WindowService>().show());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.geometry(), before);
    }

    void registersEveryPluginOnceInOrder()
    {
        MainAppWindow window;
        auto &registry = PluginRegistry::instance();
        window.setUp(registry);
        QCOMPARE(registry.keys(), kPluginKeys);
        // Each under the interface the application looks it up by.
        const QList<std::pair<const char *, bool>> facilities{
            {"SystemColours", registry.has<SystemColours>()},
            {"ClipboardWatcher", registry.has<ClipboardWatcher>()},
            {"AnalyticsClient", registry.has<AnalyticsClient>()},
            {"CloudCore", registry.has<CloudCore>()},
            {"CrashReporting", registry.has<CrashReporting>()},
            {"RemoteConfig", registry.has<RemoteConfig>()},
            {"LocalNotifications", registry.has<LocalNotifications>()},
            {"NativeToolkit", registry.has<NativeToolkit>()},
            {"WindowUtilities", registry.has<WindowUtilities>()},
            {"AppInfo", registry.has<AppInfo>()},
            {"RichClipboard", registry.has<RichClipboard>()},
            {"ScreenInfo", registry.has<ScreenInfo>()},
            {"PreferencesStore", registry.has<PreferencesStore>()},
            {"StatusBarService", registry.has<StatusBarService>()},
            {"UrlOpener", registry.has<UrlOpener>()},
            {"WindowService", registry.has<WindowService>()},
            {"ApplicationExit", registry.has<ApplicationExit>()},
            {"LaunchAtLogin", registry.has<LaunchAtLogin>()},
        };
        for (const auto &[name, registered] : facilities)
            QVERIFY2(registered, name);
    }

    void applicationRegistrationFailsAlone_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("rich clipboard") << QStringLiteral("rich_clipboard");
        QTest::newRow("preferences") << QStringLiteral("preferences");
        QTest::newRow("url opener") << QStringLiteral("url_opener");
    }

    void applicationRegistrationFailsAlone()
    {
        QFETCH(QString, key);
        auto &registry = PluginRegistry::instance();
        // Taken already, so the application's registration under it is refused.
        registry.add<int>(key, std::make_shared<int>(0));
        LogCapture log;
        MainAppWindow window;
        window.setUp(registry);
        const QStringList failures = log.lines().filter(QStringLiteral("Could not register "));
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures.first().startsWith(QStringLiteral("Could not register %1:").arg(key)));
        // Everything else registered, in its order.
        QStringList expected = kPluginKeys;
        expected.removeOne(key);
        expected.prepend(key);
        QCOMPARE(registry.keys(), expected);
    }

    void hiddenUntilTheApplicationShowsIt()
    {
        MainAppWindow window;
        window.setUp(PluginRegistry::instance());
        window.show();
        QVERIFY(!window.isVisible());

        WindowService &windows = platform<WindowService>();
        runTask(windows.show());
        QVERIFY(window.isVisible());
        runTask(windows.hide());
        // Once the application has shown it, anyone may.
        window.show();
        QVERIFY(window.isVisible());
    }

    void contentStartsRightUnderTheWindowManagersTitleBar()
    {
        MainAppWindow window;
        window.setUp(PluginRegistry::instance());
        runTask(platform<WindowService>().show());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // No empty bar between the title bar and the content, in full screen or out of it.
        QVERIFY(!window.findChild<QToolBar *>());
        QCOMPARE(window.contentViewController()->geometry(), window.rect());
        window.showFullScreen();
        QTRY_VERIFY(window.isFullScreen());
        QTRY_COMPARE(window.contentViewController()->geometry(), window.rect());
        window.showNormal();
        QTRY_VERIFY(!window.isFullScreen());
        QTRY_COMPARE(window.contentViewController()->geometry(), window.rect());
    }

    void translucentOnlyWithACompositor_data()
    {
        QTest::addColumn<bool>("compositing");
        QTest::newRow("bare X server") << false;
        QTest::newRow("compositing manager") << true;
    }

    void translucentOnlyWithACompositor()
    {
        QFETCH(bool, compositing);
        std::optional<CompositorSelection> compositor;
        if (compositing)
            compositor.emplace();
        MainAppWindow window;
        window.setUp(PluginRegistry::instance());
        QCOMPARE(window.testAttribute(Qt::WA_TranslucentBackground), compositing);

        runTask(platform<WindowService>().show());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage drawn = window.grab().toImage();
        const QColor middle = drawn.pixelColor(drawn.rect().center());
        if (compositing) {
            // A tint, neither solid nor gone.
            QVERIFY2(middle.alpha() > 0 && middle.alpha() < 255, qPrintable(QString::number(middle.alpha())));
        } else {
            QCOMPARE(middle.alpha(), 255);
            QCOMPARE(middle.rgb(), window.palette().color(QPalette::Window).rgb());
        }
    }

    void engineViewFillsTheContainerAndFollowsResizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smaller") << QSize(120, 80);
        QTest::newRow("larger") << QSize(900, 640);
        QTest::newRow("wide") << QSize(1200, 60);
    }

    void engineViewFillsTheContainerAndFollowsResizes()
    {
        QFETCH(QSize, size);
        QWidget holder;
        holder.resize(1280, 800);
        auto *container = new BlurryContainerViewController(&holder);
        container->setGeometry(10, 10, 400, 300);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QWidget *const engineView = container->engineViewController;
        QCOMPARE(engineView->geometry(), container->rect());

        container->resize(size);
        QCOMPARE(engineView->geometry(), QRect(QPoint(0, 0), size));
    }
};

QTEST_MAIN(TestHostWindow)
#include "tst_host_window.moc"
