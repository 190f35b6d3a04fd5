// SPDX-License-Identifier: MIT
#include "main.h"

#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "my_app.h"
#include "services/notifications.h"
#include "services/setting_service.h"

#include <QCoreApplication>
#include <QPointer>

namespace fennory {

static QPointer<MyApp> g_root;

WindowOptions mainWindowOptions()
{
    WindowOptions options;
    options.hiddenTitleBarWithButtons = true;
    options.size = QSize(640, 395);
    options.center = true;
    options.minimumSize = QSize(640, 371);
    options.backgroundColor = QColor(0, 0, 0, 0);
    options.skipTaskbar = false;
    return options;
}

static QCoro::Task<> onReadyToShow()
{
    if (!co_await settingShowMainWindow())
        co_return;
    spawn(localNotifications().initialise(initialisationSettings()), "notification initialisation");
    WindowService &windows = platform<WindowService>();
    co_await windows.show();
    co_await windows.focus();
}

static void mountRoot()
{
    auto *root = new MyApp(QCoreApplication::instance());
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, root, &MyApp::dispose);
    g_root = root;
    root->initState();
}

QCoro::Task<> main()
{
    WindowService &windows = platform<WindowService>();
    co_await windows.initialise();
    co_await windows.hide();
    spawn(windows.waitUntilReadyToShow(mainWindowOptions(), onReadyToShow), "wait until ready to show");
    mountRoot();
}

MyApp *mountedRoot()
{
    return g_root;
}

} // namespace fennory
