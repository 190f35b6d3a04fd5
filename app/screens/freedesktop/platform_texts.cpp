// SPDX-License-Identifier: MIT
#include "screens/platform_texts.h"

namespace fennory {

const QString copyShortcutChip = QStringLiteral(" Ctrl + C ");
const QString copyShortcut = QStringLiteral("Ctrl+C");
// XDG autostart runs at login, not when the machine boots.
const QString autostartDescription = QStringLiteral("Automatically start Fennory when you log in.");

} // namespace fennory
