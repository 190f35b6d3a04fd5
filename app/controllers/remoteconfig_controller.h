// SPDX-License-Identifier: MIT
#pragma once

#include "controllers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace fennory {

namespace remote_key {
inline const QString latestVersion = QStringLiteral("latest_version");
inline const QString downloadUrl = QStringLiteral("download_url");
} // namespace remote_key

// Values fetched in one run become active at the next start: init makes the values fetched
// earlier active, fetchAndStore fetches fresh ones for the next start.
class QmRemoteConfigService
{
public:
    QmRemoteConfigService() = delete;

    // Applies the settings (10 s fetch time-out, 12 h minimum fetch interval) and the defaults,
    // then starts activating what an earlier run fetched without waiting for it. The answer is
    // always false and means nothing.
    static QCoro::Task<bool> init();

    // Fetches for the next start. A failure is written to the debug log and goes no further.
    static QCoro::Task<> fetchAndStore();
};

// The active "latest_version" as an integer and "download_url" as a string, read at the first
// read in a container and kept for the rest of its life.
extern const Provider<qint64> latestVersionProvider;
extern const Provider<QString> downloadUrlProvider;

} // namespace fennory
