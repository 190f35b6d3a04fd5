// SPDX-License-Identifier: MIT
#pragma once

#include "system_colours/system_colours.h"

namespace fennory {

// The colours of the application palette, which Qt's platform theme fills from the desktop's
// theme (and which the Fusion defaults fill on a bare X server). Active colour group throughout.
class PaletteSystemColours : public SystemColours
{
public:
    QCoro::Task<QColor> accentColour() override;
    QCoro::Task<ElementColours> elementColours() override;
};

} // namespace fennory
