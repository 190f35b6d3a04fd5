// SPDX-License-Identifier: MIT
#pragma once

#include "analytics_client/analytics_client.h"
#include "app_info/app_info.h"
#include "clipboard/clipboard_watcher.h"
#include "clipboard/rich_clipboard.h"
#include "cloud_core/cloud_core.h"
#include "core/clock.h"
#include "crash_reporting/crash_reporting.h"
#include "native_toolkit/native_toolkit.h"
#include "notifications/local_notifications.h"
#include "preferences/preferences_store.h"
#include "remote_config/remote_config.h"
#include "window_service/window_service.h"

#include <memory>

// The plugins start-up reaches. A test fills in those it watches or runs for real; the others
// are plain fakes, except the cloud's three and the clock, which are left out when not given.
struct StartupPlugins
{
    std::shared_ptr<fennory::WindowService> windows;
    std::shared_ptr<fennory::ClipboardWatcher> watcher;
    std::shared_ptr<fennory::PreferencesStore> store;
    std::shared_ptr<fennory::LocalNotifications> notifications;
    std::shared_ptr<fennory::RichClipboard> clipboard;
    std::shared_ptr<fennory::AnalyticsClient> analytics;
    std::shared_ptr<fennory::CloudCore> cloud;
    std::shared_ptr<fennory::CrashReporting> crashes;
    std::shared_ptr<fennory::RemoteConfig> remote;
    std::shared_ptr<fennory::AppInfo> appInfo;
    std::shared_ptr<fennory::NativeToolkit> toolkit;
    std::shared_ptr<fennory::Clock> clock;
};

// Empties the registry and registers `plugins`, as the host would at start.
void registerStartupPlugins(StartupPlugins plugins);
