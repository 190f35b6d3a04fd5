// SPDX-License-Identifier: MIT
#include "register_application_plugins.h"

#include "core/debug_log.h"
#include "core/platform_error.h"
#include "core/plugin_registry.h"
#include "desktop_url_opener.h"
#include "memory_preferences_store.h"
#include "settings_preferences_store.h"

#include <exception>
#include <functional>

namespace fennory {

static void guarded(const char *what, const std::function<void()> &registration)
{
    try {
        registration();
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("Could not register %1: %2").arg(QLatin1String(what), QString::fromUtf8(error.what())));
    }
}

void registerRichClipboard(PluginRegistry &registry, std::shared_ptr<RichClipboard> clipboard)
{
    guarded("rich_clipboard", [&] { registry.add<RichClipboard>(QStringLiteral("rich_clipboard"), std::move(clipboard)); });
}

// Without a usable home folder the settings last for this run, so that cleaning goes on.
static std::shared_ptr<PreferencesStore> preferencesForCurrentUser()
{
    try {
        return SettingsPreferencesStore::forCurrentUser();
    } catch (const PlatformError &error) {
        qCWarning(lcPlatform).noquote() << "settings are kept for this run only:" << error.what();
        return std::make_shared<MemoryPreferencesStore>();
    }
}

void registerPreferences(PluginRegistry &registry)
{
    guarded("preferences", [&] {
        registry.add<PreferencesStore>(QStringLiteral("preferences"), preferencesForCurrentUser());
    });
}

void registerUrlOpener(PluginRegistry &registry)
{
    guarded("url_opener", [&] {
        registry.add<UrlOpener>(QStringLiteral("url_opener"), std::make_shared<DesktopUrlOpener>());
    });
}

} // namespace fennory
