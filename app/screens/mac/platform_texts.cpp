// SPDX-License-Identifier: MIT
#include "screens/platform_texts.h"

#include <QCoreApplication>

namespace fennory {

QString copyShortcutChip() { return QCoreApplication::translate("PlatformTexts", " ⌘ + C "); }
QString copyShortcut() { return QCoreApplication::translate("PlatformTexts", "⌘+C"); }
QString autostartDescription()
{
    return QCoreApplication::translate("PlatformTexts", "Automatically start Fennory when the computer starts up.");
}

} // namespace fennory
