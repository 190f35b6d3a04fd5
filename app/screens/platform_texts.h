// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace fennory {

// Texts that name what the desktop does differently: the copy shortcut as the platform writes
// it, and when "start at login" happens. Each platform's folder defines them, translated into
// the user's language.

// The About page's chip, spaced as it is drawn.
QString copyShortcutChip();
QString copyShortcut();
QString autostartDescription();

} // namespace fennory
