// SPDX-License-Identifier: MIT
#include "launch_agent_plist.h"
#include "launch_at_login_backend.h"

namespace fennory {

std::shared_ptr<LaunchAtLogin> createLaunchAtLogin()
{
    return std::make_shared<LaunchAgentPlist>();
}

} // namespace fennory
