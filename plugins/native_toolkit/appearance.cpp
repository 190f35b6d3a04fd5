// SPDX-License-Identifier: MIT
#include "native_toolkit/appearance.h"

#include <QPalette>

namespace fennory {

Appearance appearanceOf(const QPalette &palette)
{
    const int background = palette.color(QPalette::Active, QPalette::Window).lightness();
    const int text = palette.color(QPalette::Active, QPalette::WindowText).lightness();
    return background < text ? Appearance::dark : Appearance::light;
}

} // namespace fennory
