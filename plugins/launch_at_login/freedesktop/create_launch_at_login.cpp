// SPDX-License-Identifier: MIT
#include "launch_at_login_backend.h"
#include "xdg_autostart.h"

namespace fennory {

std::shared_ptr<LaunchAtLogin> createLaunchAtLogin()
{
    return std::make_shared<XdgAutostart>();
}

} // namespace fennory
