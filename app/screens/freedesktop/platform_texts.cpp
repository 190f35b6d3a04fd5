// SPDX-License-Identifier: MIT
#include "screens/platform_texts.h"

#include <QCoreApplication>

namespace fennory {

// Keyboards of some languages name the key otherwise (German "Strg").
QString copyShortcutChip() { return QCoreApplication::translate("PlatformTexts", " Ctrl + C "); }
QString copyShortcut() { return QCoreApplication::translate("PlatformTexts", "Ctrl+C"); }
// XDG autostart runs at login, not when the machine boots.
QString autostartDescription()
{
    return QCoreApplication::translate("PlatformTexts", "Automatically start Fennory when you log in.");
}

} // namespace fennory
