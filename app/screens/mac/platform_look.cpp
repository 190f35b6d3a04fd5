// SPDX-License-Identifier: MIT
#include "screens/platform_look.h"

namespace fennory {

// The window's sidebar material shows through the veil.
const qreal sidebarGroundOpacity = 0.85;

} // namespace fennory
