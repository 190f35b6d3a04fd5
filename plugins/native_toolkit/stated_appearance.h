// SPDX-License-Identifier: MIT
#pragma once

#include "native_toolkit/native_toolkit.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QObject;

namespace fennory {

// The light or dark preference a desktop states apart from its palette: the desktop portal's
// color-scheme setting on freedesktop desktops; nothing on macOS, whose palette follows the
// system's appearance by itself. Each platform's folder defines it.
//
// Calls `stated` with the preference, or with nothing once the desktop states none, each time
// it is read or changes, for as long as `context` lives. Ends once the current preference has
// been read.
QCoro::Task<> followStatedAppearance(QObject *context, std::function<void(std::optional<Appearance>)> stated);

} // namespace fennory
