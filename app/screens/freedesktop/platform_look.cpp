// SPDX-License-Identifier: MIT
#include "screens/platform_look.h"

namespace fennory {

// Linux desktops draw sidebars opaque; under a compositor a veil lets other windows' text show
// through without the blur that would make it read as material.
const qreal sidebarGroundOpacity = 1.0;

} // namespace fennory
