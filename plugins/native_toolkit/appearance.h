// SPDX-License-Identifier: MIT
#pragma once

#include "native_toolkit/native_toolkit.h"

class QPalette;

namespace fennory {

// Qt 6.4 has no colour-scheme hint, so without a stated preference the appearance is read off
// the palette: dark when the window background is in the darker half of lightness.
Appearance appearanceOf(const QPalette &palette);

} // namespace fennory
