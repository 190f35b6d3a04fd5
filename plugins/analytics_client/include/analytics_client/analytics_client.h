// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

namespace fennory {

// Where usage events go. Callers never wait for it, and it never fails them.
class AnalyticsClient
{
public:
    virtual ~AnalyticsClient() = default;
    virtual QCoro::Task<> logEvent(QString name, QVariantMap parameters) = 0;
};

} // namespace fennory
