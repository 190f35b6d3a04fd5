// SPDX-License-Identifier: MIT
#pragma once

#include "app_info/app_info.h"

namespace fennory {

// Name, version and build number compiled in from the build system.
class CompiledAppInfo : public AppInfo
{
public:
    QCoro::Task<AppInformation> information() override;
};

} // namespace fennory
