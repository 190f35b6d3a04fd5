// SPDX-License-Identifier: MIT
#include "main.h"

#include "app_shell.h"
#include "cloud_core/cloud_core.h"
#include "controllers/remoteconfig_controller.h"
#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "crash_reporting/ui_errors.h"
#include "engine_view.h"
#include "firebase_options.h"
#include "my_app.h"
#include "services/notifications.h"
#include "services/setting_service.h"

#include <QCoreApplication>

namespace fennory {

WindowOptions mainWindowOptions()
{
    WindowOptions options;
    options.hiddenTitleBarWithButtons = true;
    // 720 high: with GNOME's default font, 11 pt (DejaVu Sans where Cantarell is not installed),
    // the Settings page's seven rows, the list of applications left alone among them, need 718
    // to show whole; Plasma's 10 pt needs 662, Qt's own 9 pt 624. A smaller screen gets less:
    // the window service keeps it within the screen.
    options.size = QSize(640, 720);
    options.center = true;
    options.minimumSize = QSize(640, 371);
    options.backgroundColor = QColor(0, 0, 0, 0);
    options.skipTaskbar = false;
    return options;
}

static QCoro::Task<> onReadyToShow()
{
    // Awaited into a variable: GCC 12 miscompiles a co_await that suspends inside an if condition.
    const bool showWindow = co_await settingShowMainWindow();
    if (!showWindow)
        co_return;
    spawn(localNotifications().initialise(initialisationSettings()), "notification initialisation");
    WindowService &windows = platform<WindowService>();
    co_await windows.show();
    co_await windows.focus();
}

// From here on the errors the UI toolkit catches go to the crash-reporting client as fatal.
static void installCrashHook()
{
    CrashReporting &crashReporting = platform<CrashReporting>();
    setUiErrorHandler([&crashReporting](const UiError &error) { crashReporting.recordFatalUiError(error); });
}

static void mountRoot()
{
    auto *root = new MyApp(sharedState(), QCoreApplication::instance());
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, root, &MyApp::dispose);
    root->initState();
    ApplicationShell *shell = root->build();
    // Without a host window the shell stays unshown and goes with the root.
    if (!showInEngineView(shell))
        QObject::connect(root, &QObject::destroyed, shell, [shell] { delete shell; });
}

QCoro::Task<> main()
{
    WindowService &windows = platform<WindowService>();
    co_await windows.initialise();
    co_await windows.hide();
    spawn(windows.waitUntilReadyToShow(mainWindowOptions(), onReadyToShow), "wait until ready to show");
    co_await platform<CloudCore>().initializeApp(DefaultFirebaseOptions::currentPlatform);
    installCrashHook();
    // Start-up waits for the remote values' settings and defaults, never for a fetch.
    co_await QmRemoteConfigService::init();
    spawn(QmRemoteConfigService::fetchAndStore(), "remote config fetch");
    mountRoot();
}

} // namespace fennory
