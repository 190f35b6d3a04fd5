// SPDX-License-Identifier: MIT
#include "support/startup_plugins.h"

#include "core/plugin_registry.h"
#include "support/fakes.h"

using namespace fennory;

template<typename Interface, typename Fake>
static void addOr(std::shared_ptr<Interface> given)
{
    PluginRegistry::instance().add<Interface>(given ? std::move(given) : std::make_shared<Fake>());
}

template<typename Interface>
static void addIfGiven(std::shared_ptr<Interface> given)
{
    if (given)
        PluginRegistry::instance().add<Interface>(std::move(given));
}

void registerStartupPlugins(StartupPlugins plugins)
{
    PluginRegistry::instance().clear();
    addOr<WindowService, RecordingWindowService>(plugins.windows);
    addOr<ClipboardWatcher, FakeClipboardWatcher>(plugins.watcher);
    addOr<PreferencesStore, FakePreferencesStore>(plugins.store);
    addOr<LocalNotifications, RecordingNotifications>(plugins.notifications);
    addOr<RichClipboard, FakeRichClipboard>(plugins.clipboard);
    addOr<AnalyticsClient, RecordingAnalytics>(plugins.analytics);
    addIfGiven<CloudCore>(plugins.cloud);
    addIfGiven<CrashReporting>(plugins.crashes);
    addIfGiven<RemoteConfig>(plugins.remote);
    addOr<AppInfo, FakeAppInfo>(plugins.appInfo);
    addOr<NativeToolkit, FakeNativeToolkit>(plugins.toolkit);
    addIfGiven<Clock>(plugins.clock);
}
