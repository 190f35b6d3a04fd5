// SPDX-License-Identifier: MIT
#include "screens/platform_texts.h"

namespace fennory {

const QString copyShortcutChip = QStringLiteral(" \u2318 + C ");
const QString copyShortcut = QStringLiteral("\u2318+C");
const QString autostartDescription = QStringLiteral("Automatically start Fennory when the computer starts up.");

} // namespace fennory
