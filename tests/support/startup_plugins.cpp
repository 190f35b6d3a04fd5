// SPDX-License-Identifier: MIT
#include "support/startup_plugins.h"

#include "core/plugin_registry.h"
#include "support/fakes.h"

using namespace fennory;

template<typename Interface, typename Fake>
static void addOr(const QString &key, std::shared_ptr<Interface> given)
{
    PluginRegistry::instance().add<Interface>(key, given ? std::move(given) : std::make_shared<Fake>());
}

template<typename Interface>
static void addIfGiven(const QString &key, std::shared_ptr<Interface> given)
{
    if (given)
        PluginRegistry::instance().add<Interface>(key, std::move(given));
}

void registerStartupPlugins(StartupPlugins plugins)
{
    PluginRegistry::instance().clear();
    addOr<WindowService, RecordingWindowService>(QStringLiteral("window_service"), plugins.windows);
    addOr<ClipboardWatcher, FakeClipboardWatcher>(QStringLiteral("clipboard_watcher"), plugins.watcher);
    addOr<PreferencesStore, FakePreferencesStore>(QStringLiteral("preferences"), plugins.store);
    addOr<LocalNotifications, RecordingNotifications>(QStringLiteral("local_notifications"), plugins.notifications);
    addOr<RichClipboard, FakeRichClipboard>(QStringLiteral("rich_clipboard"), plugins.clipboard);
    addOr<AnalyticsClient, RecordingAnalytics>(QStringLiteral("analytics"), plugins.analytics);
    addIfGiven<CloudCore>(QStringLiteral("cloud_core"), plugins.cloud);
    addIfGiven<CrashReporting>(QStringLiteral("crash_reporting"), plugins.crashes);
    addIfGiven<RemoteConfig>(QStringLiteral("remote_config"), plugins.remote);
    addOr<AppInfo, FakeAppInfo>(QStringLiteral("app_info"), plugins.appInfo);
    addOr<NativeToolkit, FakeNativeToolkit>(QStringLiteral("native_toolkit"), plugins.toolkit);
    addIfGiven<Clock>(QStringLiteral("clock"), plugins.clock);
}
