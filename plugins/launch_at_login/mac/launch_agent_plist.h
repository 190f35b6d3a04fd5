// SPDX-License-Identifier: MIT
#pragma once

#include "launch_at_login/launch_at_login.h"

namespace fennory {

// Login start on macOS: a launch agent property list in ~/Library/LaunchAgents named after the
// application, which launchd runs at the next login. It is registered while the file exists.
class LaunchAgentPlist : public LaunchAtLogin
{
public:
    void configure(const LaunchConfiguration &configuration) override;
    QCoro::Task<bool> isEnabled() override;
    QCoro::Task<> enable() override;
    QCoro::Task<> disable() override;

private:
    QString path() const;

    LaunchConfiguration m_configuration;
};

} // namespace fennory
