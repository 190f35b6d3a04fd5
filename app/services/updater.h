// SPDX-License-Identifier: MIT
#pragma once

#include "controllers/provider_container.h"

#include <QCoro/QCoroTask>

namespace fennory {

// Whether a newer build than the running one has been published.
class Updater
{
public:
    // True when `currentBuild` is lower than the published "latest_version"; the user is then
    // told by a notification, whatever the "notification" setting says. The task is complete
    // when the call returns: the check waits for nothing.
    QCoro::Task<bool> checkForNewVersion(ProviderContainer &ref, qint64 currentBuild);
};

} // namespace fennory
