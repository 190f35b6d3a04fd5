// SPDX-License-Identifier: MIT
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace fennory {

// The tiling compositor or window manager the session runs under, by what it tells its clients
// in the environment (its IPC socket, or XDG_CURRENT_DESKTOP); empty under a desktop that lets
// windows float. A tiling one sizes each window to its tile whatever its minimum size, and Qt on
// Wayland then draws the window at its minimum size all the same, cut off by the tile.
QString tilingDesktop(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

} // namespace fennory
