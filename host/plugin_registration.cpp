// SPDX-License-Identifier: MIT
#include "plugin_registration.h"

#include "register_application_plugins.h"

#include "clipboard_backend.h"
#include "compiled_app_info.h"
#include "core/plugin_registry.h"
#include "core/xdg_paths.h"
#include "firebase_cloud_core.h"
#include "firebase_remote_config.h"
#include "launch_at_login_backend.h"
#include "local_analytics_client.h"
#include "local_crash_reporting.h"
#include "local_notifications_backend.h"
#include "palette_system_colours.h"
#include "qt_native_toolkit.h"
#include "qt_screen_info.h"
#include "qt_status_bar_service.h"
#include "quit_application_exit.h"
#include "widget_window_service.h"
#include "widget_window_utilities.h"

using namespace fennory;

std::shared_ptr<WidgetWindowService> registerPlugins(PluginRegistry &registry, QWidget *mainWindow,
                                                     const ClipboardRoute &clipboardRoute)
{
    auto windowService = std::make_shared<WidgetWindowService>(mainWindow);

    registry.add<SystemColours>(QStringLiteral("system_colours"), std::make_shared<PaletteSystemColours>());
    const ClipboardBackend clipboard = createClipboardBackend(clipboardRoute);
    registry.add<ClipboardWatcher>(QStringLiteral("clipboard_watcher"), clipboard.watcher);
    registry.add<AnalyticsClient>(QStringLiteral("analytics"),
                                  std::make_shared<LocalAnalyticsClient>(
                                      pathOrNone(QStringLiteral("analytics"), LocalAnalyticsClient::defaultPath)));
    registry.add<CloudCore>(QStringLiteral("cloud_core"),
                            std::make_shared<FirebaseCloudCore>(
                                pathOrNone(QStringLiteral("cloud installation"), FirebaseCloudCore::defaultInstallationFile)));
    registry.add<CrashReporting>(QStringLiteral("crash_reporting"),
                                 std::make_shared<LocalCrashReporting>(
                                     pathOrNone(QStringLiteral("crash reporting"), LocalCrashReporting::defaultFolder)));
    registry.add<RemoteConfig>(QStringLiteral("remote_config"),
                               std::make_shared<FirebaseRemoteConfig>(
                                   pathOrNone(QStringLiteral("remote configuration"), FirebaseRemoteConfig::defaultStoreFile)));
    registry.add<LocalNotifications>(QStringLiteral("local_notifications"), createLocalNotifications());
    registry.add<NativeToolkit>(QStringLiteral("native_toolkit"), std::make_shared<QtNativeToolkit>());
    registry.add<WindowUtilities>(QStringLiteral("window_utilities"), std::make_shared<WidgetWindowUtilities>(mainWindow));
    registry.add<AppInfo>(QStringLiteral("app_info"), std::make_shared<CompiledAppInfo>());
    registerRichClipboard(registry, clipboard.clipboard);
    registry.add<ScreenInfo>(QStringLiteral("screen_info"), std::make_shared<QtScreenInfo>());
    registerPreferences(registry);
    registry.add<StatusBarService>(QStringLiteral("status_bar"), std::make_shared<QtStatusBarService>(mainWindow));
    registerUrlOpener(registry);
    registry.add<WindowService>(QStringLiteral("window_service"), windowService);

    registry.add<ApplicationExit>(QStringLiteral("application_exit"), std::make_shared<QuitApplicationExit>());
    registry.add<LaunchAtLogin>(QStringLiteral("launch_at_login"), createLaunchAtLogin());
    return windowService;
}
