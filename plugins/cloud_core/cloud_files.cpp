// SPDX-License-Identifier: MIT
#include "cloud_files.h"

#include "core/xdg_paths.h"

namespace fennory {

QString appDataFolder()
{
    return dataHome() + QStringLiteral("/fennory");
}

} // namespace fennory
