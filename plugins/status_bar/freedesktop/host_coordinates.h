// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>

namespace fennory {

// A point a status-bar host names (in the screen's device pixels, as the protocol gives them)
// in the scaled coordinates Qt places windows in; the same point where nothing is scaled. A
// point on no screen is taken as on the primary one.
QPoint logicalPointOfHost(const QPoint &device);

} // namespace fennory
