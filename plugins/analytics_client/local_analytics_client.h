// SPDX-License-Identifier: MIT
#pragma once

#include "analytics_client/analytics_client.h"

namespace fennory {

// Keeps each event as one JSON line in a file of its own. An event that cannot be written is
// logged and dropped; the caller never hears of it.
class LocalAnalyticsClient : public AnalyticsClient
{
public:
    // The file under the program's state folder.
    static QString defaultPath();

    explicit LocalAnalyticsClient(QString path);
    QCoro::Task<> logEvent(QString name, QVariantMap parameters) override;

private:
    QString m_path;
};

} // namespace fennory
