// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>

namespace fennory {

// Status bars outside macOS draw an icon as it is: they neither tint a template (mask) image nor
// know whether their panel is light or dark. So the one-colour template is set in white on a
// rounded badge of a mid-tone slate, which stands out at 3:1 or more both on light panels and
// on dark ones, while the white sign keeps 3:1 or more against the badge.
QImage panelIcon(const QImage &templateImage);

// The badge's colour: the accent's slate, lightened to a mid tone.
inline constexpr QRgb panelIconBadge = 0xFF7A8696;

} // namespace fennory
