// SPDX-License-Identifier: MIT
#include "local_notifications_backend.h"
#include "user_notifications.h"

namespace fennory {

std::shared_ptr<LocalNotifications> createLocalNotifications()
{
    return std::make_shared<UserNotifications>(currentNotificationCenter());
}

} // namespace fennory
