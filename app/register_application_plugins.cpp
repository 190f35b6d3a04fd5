// SPDX-License-Identifier: MIT
#include "register_application_plugins.h"

#include "core/debug_log.h"
#include "core/plugin_registry.h"
#include "preferences/settings_preferences_store.h"
#include "url_opener/desktop_url_opener.h"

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

void registerPreferences(PluginRegistry &registry)
{
    guarded("preferences", [&] {
        registry.add<PreferencesStore>(QStringLiteral("preferences"), SettingsPreferencesStore::forCurrentUser());
    });
}

void registerUrlOpener(PluginRegistry &registry)
{
    guarded("url_opener", [&] {
        registry.add<UrlOpener>(QStringLiteral("url_opener"), std::make_shared<DesktopUrlOpener>());
    });
}

} // namespace fennory
