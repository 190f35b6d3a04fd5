// SPDX-License-Identifier: MIT
#pragma once

#include "notifications/local_notifications.h"

#include <memory>

namespace fennory {

// The desktop's notification service: the user-notification centre on macOS, the
// org.freedesktop.Notifications server elsewhere (each platform's folder defines it).
std::shared_ptr<LocalNotifications> createLocalNotifications();

} // namespace fennory
