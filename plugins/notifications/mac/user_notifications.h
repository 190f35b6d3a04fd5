// SPDX-License-Identifier: MIT
#pragma once

#include "notification_center.h"
#include "notifications/local_notifications.h"

#include <memory>

namespace fennory {

// Notifications through the user-notification centre. Identifiers are the callers' numbers in
// decimal, so a later post with the same number replaces the earlier one. Without a centre
// (a program run outside its bundle) nothing is asked, posted or cleared.
class UserNotifications : public LocalNotifications
{
public:
    explicit UserNotifications(std::unique_ptr<NotificationCenter> center);

    // Sets the frontmost presentation and asks for the permissions; the answer is only logged.
    QCoro::Task<> initialise(NotificationSettings settings) override;
    // Throws PlatformError when the centre could not ask.
    QCoro::Task<std::optional<bool>> requestPermission(NotificationPermissions permissions) override;
    QCoro::Task<> post(int id, QString title, QString body) override;
    // Delivered and pending alike.
    QCoro::Task<> clearAll() override;

private:
    struct Authorization
    {
        bool granted = false;
        NotificationCenter::Failure failure;
    };
    QCoro::Task<Authorization> authorize(NotificationPermissions permissions);

    std::unique_ptr<NotificationCenter> m_center;
};

} // namespace fennory
