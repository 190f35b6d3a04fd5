// SPDX-License-Identifier: MIT
#include "notification_center.h"

#import <Foundation/Foundation.h>
#import <UserNotifications/UserNotifications.h>

// Answers the centre's question of how to show a notification while the application is
// frontmost. No response handler: clicking a notification calls nothing in the application.
@interface FennoryForegroundPresentation : NSObject <UNUserNotificationCenterDelegate>
@property(nonatomic) UNNotificationPresentationOptions options;
@end

@implementation FennoryForegroundPresentation
- (void)userNotificationCenter:(UNUserNotificationCenter *)center
       willPresentNotification:(UNNotification *)notification
         withCompletionHandler:(void (^)(UNNotificationPresentationOptions options))completionHandler
{
    (void)center;
    (void)notification;
    completionHandler(self.options);
}
@end

namespace fennory {

namespace {

UNAuthorizationOptions authorizationOptions(const NotificationPermissions &permissions)
{
    UNAuthorizationOptions options = UNAuthorizationOptionNone;
    if (permissions.alert)
        options |= UNAuthorizationOptionAlert;
    if (permissions.sound)
        options |= UNAuthorizationOptionSound;
    if (permissions.badge)
        options |= UNAuthorizationOptionBadge;
    if (permissions.provisional)
        options |= UNAuthorizationOptionProvisional;
    if (permissions.critical)
        options |= UNAuthorizationOptionCriticalAlert;
    return options;
}

UNNotificationPresentationOptions presentationOptions(const NotificationPresentation &presentation)
{
    UNNotificationPresentationOptions options = UNNotificationPresentationOptionNone;
    if (presentation.sound)
        options |= UNNotificationPresentationOptionSound;
    if (presentation.badge)
        options |= UNNotificationPresentationOptionBadge;
    if (@available(macOS 11.0, *)) {
        // An alert is a banner that also goes to the list.
        if (presentation.alert || presentation.banner)
            options |= UNNotificationPresentationOptionBanner;
        if (presentation.alert || presentation.list)
            options |= UNNotificationPresentationOptionList;
    } else if (presentation.alert || presentation.banner || presentation.list) {
        options |= UNNotificationPresentationOptionAlert;
    }
    return options;
}

NotificationCenter::Failure failureOf(NSError *error)
{
    if (!error)
        return std::nullopt;
    return QString::fromNSString(error.localizedDescription);
}

class UserNotificationCenter final : public NotificationCenter
{
public:
    UserNotificationCenter()
        : m_center([UNUserNotificationCenter currentNotificationCenter])
        , m_presentation([[FennoryForegroundPresentation alloc] init])
    {
    }

    ~UserNotificationCenter() override
    {
        if (m_center.delegate == m_presentation)
            m_center.delegate = nil;
    }

    void presentInForeground(NotificationPresentation presentation) override
    {
        m_presentation.options = presentationOptions(presentation);
        // The centre holds its delegate weakly; this object keeps it.
        m_center.delegate = m_presentation;
    }

    void requestAuthorization(NotificationPermissions permissions,
                              std::function<void(bool granted, Failure failure)> answered) override
    {
        auto callback = std::make_shared<std::function<void(bool, Failure)>>(std::move(answered));
        [m_center requestAuthorizationWithOptions:authorizationOptions(permissions)
                                completionHandler:^(BOOL granted, NSError *error) {
                                    (*callback)(granted == YES, failureOf(error));
                                }];
    }

    void add(QString identifier, QString title, QString body, std::function<void(Failure failure)> added) override
    {
        @autoreleasepool {
            UNMutableNotificationContent *content = [[UNMutableNotificationContent alloc] init];
            content.title = title.toNSString();
            content.body = body.toNSString();
            UNNotificationRequest *request = [UNNotificationRequest requestWithIdentifier:identifier.toNSString()
                                                                                  content:content
                                                                                  trigger:nil];
            auto callback = std::make_shared<std::function<void(Failure)>>(std::move(added));
            [m_center addNotificationRequest:request
                       withCompletionHandler:^(NSError *error) {
                           (*callback)(failureOf(error));
                       }];
        }
    }

    void removeAllDelivered() override { [m_center removeAllDeliveredNotifications]; }

    void removeAllPending() override { [m_center removeAllPendingNotificationRequests]; }

private:
    UNUserNotificationCenter *m_center;
    FennoryForegroundPresentation *m_presentation;
};

} // namespace

std::unique_ptr<NotificationCenter> currentNotificationCenter()
{
    // The centre raises an exception in a process without a bundle identifier (a binary run
    // from the build folder rather than from Fennory.app).
    if (NSBundle.mainBundle.bundleIdentifier == nil)
        return nullptr;
    return std::make_unique<UserNotificationCenter>();
}

} // namespace fennory
