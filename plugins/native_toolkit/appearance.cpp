// SPDX-License-Identifier: MIT
#include "appearance.h"

#include <QPalette>

namespace fennory {

Appearance appearanceOf(const QPalette &palette)
{
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128 ? Appearance::dark : Appearance::light;
}

} // namespace fennory
