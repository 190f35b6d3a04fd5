// SPDX-License-Identifier: MIT
#include "settings_preferences_store.h"

#include "build_info.h"

namespace fennory {

// The user defaults whose domain is the application id, as the bundle's own are.
std::shared_ptr<SettingsPreferencesStore> SettingsPreferencesStore::forCurrentUser()
{
    return std::make_shared<SettingsPreferencesStore>(QStringLiteral(FENNORY_APP_ID), QSettings::NativeFormat);
}

} // namespace fennory
