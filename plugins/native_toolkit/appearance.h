// SPDX-License-Identifier: MIT
#pragma once

class QPalette;

namespace fennory {

enum class Appearance { light, dark };

// Qt 6.4 has no colour-scheme hint, so the appearance is read off the palette: dark when the
// window background is darker than the text drawn on it. Themes that only tint their colours
// still come out right, as the text always contrasts with its background.
Appearance appearanceOf(const QPalette &palette);

} // namespace fennory
