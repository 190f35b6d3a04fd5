// SPDX-License-Identifier: MIT
#pragma once

#include "launch_at_login/launch_at_login.h"

namespace fennory {

// Login start on Linux desktops: a desktop entry in $XDG_CONFIG_HOME/autostart named after the
// application id. It is registered while the file exists and does not say Hidden=true, which is
// how users and desktop settings panels switch an autostart entry off without deleting it.
class XdgAutostart : public LaunchAtLogin
{
public:
    void configure(const LaunchConfiguration &configuration) override;
    QCoro::Task<bool> isEnabled() override;
    QCoro::Task<> enable() override;
    QCoro::Task<> disable() override;

private:
    LaunchConfiguration m_configuration;
};

} // namespace fennory
