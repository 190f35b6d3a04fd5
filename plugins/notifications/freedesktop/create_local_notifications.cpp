// SPDX-License-Identifier: MIT
#include "freedesktop_notifications.h"
#include "local_notifications_backend.h"

namespace fennory {

std::shared_ptr<LocalNotifications> createLocalNotifications()
{
    return std::make_shared<FreedesktopNotifications>();
}

} // namespace fennory
