// SPDX-License-Identifier: MIT
#include "services/updater.h"

#include "controllers/remoteconfig_controller.h"
#include "core/spawn.h"
#include "services/notifications.h"

#include <QCoreApplication>

namespace fennory {

static QCoro::Task<bool> completed(bool answer)
{
    co_return answer;
}

QCoro::Task<bool> Updater::checkForNewVersion(ProviderContainer &ref, qint64 currentBuild)
{
    if (currentBuild >= ref.read(latestVersionProvider))
        return completed(false);
    // One update note on screen however often the check runs.
    spawn(localNotifications().clearAll(), "clear notifications");
    spawn(localNotifications().post(nextNotificationId(), QCoreApplication::translate("Notifications", "New Fennory version available!"),
                                    QCoreApplication::translate("Notifications", "Open the application to update to the latest version.")),
          "post notification");
    return completed(true);
}

} // namespace fennory
