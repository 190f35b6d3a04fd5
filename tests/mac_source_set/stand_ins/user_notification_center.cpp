// SPDX-License-Identifier: MIT
// Stands in for plugins/notifications/mac/user_notification_center.mm in the Mac source set:
// no centre, as for a Mac program run outside its bundle.
#include "notification_center.h"

namespace fennory {

std::unique_ptr<NotificationCenter> currentNotificationCenter()
{
    return nullptr;
}

} // namespace fennory
