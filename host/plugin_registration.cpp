// SPDX-License-Identifier: MIT
#include "plugin_registration.h"

#include "analytics_client/local_analytics_client.h"
#include "app_info/compiled_app_info.h"
#include "clipboard/qt_clipboard_watcher.h"
#include "core/plugin_registry.h"
#include "launch_at_login/launch_at_login_backend.h"
#include "notifications/freedesktop_notifications.h"
#include "window_service/widget_window_service.h"

using namespace fennory;

void registerPlugins(PluginRegistry &registry, QWidget *mainWindow)
{
    registry.add<ClipboardWatcher>(QStringLiteral("clipboard_watcher"), std::make_shared<QtClipboardWatcher>());
    registry.add<AnalyticsClient>(QStringLiteral("analytics"),
                                  std::make_shared<LocalAnalyticsClient>(LocalAnalyticsClient::defaultPath()));
    registry.add<LocalNotifications>(QStringLiteral("local_notifications"), std::make_shared<FreedesktopNotifications>());
    registry.add<AppInfo>(QStringLiteral("app_info"), std::make_shared<CompiledAppInfo>());
    registry.add<LaunchAtLogin>(QStringLiteral("launch_at_login"), createLaunchAtLogin());
    registry.add<WindowService>(QStringLiteral("window_service"), std::make_shared<WidgetWindowService>(mainWindow));
}
