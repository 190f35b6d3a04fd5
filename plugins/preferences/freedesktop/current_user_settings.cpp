// SPDX-License-Identifier: MIT
#include "settings_preferences_store.h"

#include "core/xdg_paths.h"

namespace fennory {

// An INI file under the XDG configuration folder.
std::shared_ptr<SettingsPreferencesStore> SettingsPreferencesStore::forCurrentUser()
{
    return std::make_shared<SettingsPreferencesStore>(configHome() + QStringLiteral("/fennory/settings.ini"),
                                                      QSettings::IniFormat);
}

} // namespace fennory
