// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace fennory {

// The permissions asked of the system; only macOS asks the user.
struct NotificationPermissions
{
    bool alert = false;
    bool sound = false;
    bool badge = true;
    bool provisional = false;
    bool critical = false;
};

// How notifications are presented while the application is frontmost (macOS).
struct NotificationPresentation
{
    bool alert = true;
    bool sound = true;
    bool badge = true;
    bool banner = true;
    bool list = true;
};

struct NotificationSettings
{
    NotificationPermissions permissions;
    NotificationPresentation presentation;
};

// A button a notification offers where the service shows buttons: its label, and what choosing
// it does (called on the event loop).
struct NotificationAction
{
    QString label;
    std::function<void()> onChosen;
};

// The desktop's notification service. Posts and clears go out over one ordered channel, so a
// clear followed by a post reaches the service in that order even when neither is awaited.
class LocalNotifications
{
public:
    virtual ~LocalNotifications() = default;
    virtual QCoro::Task<> initialise(NotificationSettings settings) = 0;
    // The user's answer; absent where the system has nothing to ask.
    virtual QCoro::Task<std::optional<bool>> requestPermission(NotificationPermissions permissions) = 0;
    virtual QCoro::Task<> post(int id, QString title, QString body) = 0;
    // As post(), offering `action` where the service shows actions; elsewhere the plain post.
    virtual QCoro::Task<> postWithAction(int id, QString title, QString body, NotificationAction action)
    {
        (void)action;
        return post(id, std::move(title), std::move(body));
    }
    // Closes every notification this process posted and has not seen closed.
    virtual QCoro::Task<> clearAll() = 0;
};

} // namespace fennory
