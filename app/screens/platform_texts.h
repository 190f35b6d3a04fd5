// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace fennory {

// Texts that name what the desktop does differently: the copy shortcut as the platform writes
// it, and when "start at login" happens.
#if defined(Q_OS_MACOS)
// The About page's chip, spaced as it is drawn: " ⌘ + C ".
inline const QString copyShortcutChip = QStringLiteral(" \u2318 + C ");
inline const QString copyShortcut = QStringLiteral("\u2318+C");
inline const QString autostartDescription = QStringLiteral("Automatically start Fennory when the computer starts up.");
#else
inline const QString copyShortcutChip = QStringLiteral(" Ctrl + C ");
inline const QString copyShortcut = QStringLiteral("Ctrl+C");
// XDG autostart runs at login, not when the machine boots.
inline const QString autostartDescription = QStringLiteral("Automatically start Fennory when you log in.");
#endif

} // namespace fennory
