// SPDX-License-Identifier: MIT
#pragma once

#include "core/atomic_file.h"

#include <QString>

namespace fennory {

// The program's own folder below the XDG data home, where the cloud clients keep what must
// outlive a run: the installation and the remote configuration. PlatformError without a usable
// home folder.
QString appDataFolder();

} // namespace fennory
