// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

namespace fennory {

// Per-user folders of the XDG base directory specification, resolved from the environment at
// each call so that tests can point them at a temporary HOME. Each throws PlatformError when
// neither the XDG variable nor HOME is set, rather than falling back to the root folder.
QString homeFolder();
QString configHome();
QString stateHome();
QString dataHome();

// The program's own folder below the state home, where logs and local analytics live.
QString appStateFolder();

// `resolve()`, or an empty path when it finds no usable home folder: `feature` then runs without
// its files, which one log line says.
QString pathOrNone(const QString &feature, const std::function<QString()> &resolve);

} // namespace fennory
