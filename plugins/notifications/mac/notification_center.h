// SPDX-License-Identifier: MIT
#pragma once

#include "notifications/local_notifications.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace fennory {

// The user-notification centre as the notifications plugin uses it: UserNotifications'
// UNUserNotificationCenter in the Mac build, a fake in tests. The centre answers on a thread of
// its own, so each callback may run on any thread.
class NotificationCenter
{
public:
    // Absent when the call succeeded, else the centre's reason.
    using Failure = std::optional<QString>;

    virtual ~NotificationCenter() = default;
    // How notifications show while the application is frontmost.
    virtual void presentInForeground(NotificationPresentation presentation) = 0;
    virtual void requestAuthorization(NotificationPermissions permissions,
                                      std::function<void(bool granted, Failure failure)> answered) = 0;
    // Delivers at once: no trigger, no payload, no sound of its own.
    virtual void add(QString identifier, QString title, QString body, std::function<void(Failure failure)> added) = 0;
    virtual void removeAllDelivered() = 0;
    virtual void removeAllPending() = 0;
};

// The running application's centre (user_notification_center.mm); null when the process is not
// an application bundle with an identifier, which the centre requires.
std::unique_ptr<NotificationCenter> currentNotificationCenter();

} // namespace fennory
