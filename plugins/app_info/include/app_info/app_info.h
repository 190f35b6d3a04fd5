// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace fennory {

struct AppInformation
{
    QString appName;
    QString version;
    QString buildNumber;
};

class AppInfo
{
public:
    virtual ~AppInfo() = default;
    virtual QCoro::Task<AppInformation> information() = 0;
};

} // namespace fennory
