// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

namespace fennory {

// How the window looks where desktops differ in their conventions. Each platform's folder
// defines it.

// The opacity of the sidebar's ground: below 1 where the desktop shows what lies behind a
// sidebar (macOS's vibrancy), 1 where a see-through sidebar reads as a fault.
extern const qreal sidebarGroundOpacity;

} // namespace fennory
