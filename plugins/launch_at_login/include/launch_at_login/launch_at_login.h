// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace fennory {

// What starts at login: the registration is known by the application name and runs the
// executable by its absolute path, followed by the extra arguments.
struct LaunchConfiguration
{
    QString appName;
    QString executablePath;
    QStringList arguments;
};

// Starting the program when the user logs in. Failures (a folder that cannot be created, no
// HOME) are PlatformErrors thrown out of the task.
class LaunchAtLogin
{
public:
    virtual ~LaunchAtLogin() = default;
    virtual void configure(const LaunchConfiguration &configuration) = 0;
    virtual QCoro::Task<bool> isEnabled() = 0;
    virtual QCoro::Task<> enable() = 0;
    virtual QCoro::Task<> disable() = 0;
};

} // namespace fennory
