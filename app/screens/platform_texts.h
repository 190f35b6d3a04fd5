// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace fennory {

// Texts that name what the desktop does differently: the copy shortcut as the platform writes
// it, and when "start at login" happens. Each platform's folder defines them.

// The About page's chip, spaced as it is drawn.
extern const QString copyShortcutChip;
extern const QString copyShortcut;
extern const QString autostartDescription;

} // namespace fennory
