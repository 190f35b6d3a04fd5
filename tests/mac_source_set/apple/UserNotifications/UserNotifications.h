// SPDX-License-Identifier: MIT
// The part of Apple's UserNotifications framework [10.14] our notification centre uses, as
// Apple's documentation declares it. GNUstep has no such framework.
#pragma once

#import <Foundation/Foundation.h>

// What the user is asked to allow.
typedef NSUInteger UNAuthorizationOptions;
// The enum has no name and the typedef is a plain NSUInteger, so flags combine without a cast:
// Badge | Alert is 1 | 4 = 5 and still passes as UNAuthorizationOptions.
enum : NSUInteger {
    UNAuthorizationOptionNone = 0,
    UNAuthorizationOptionBadge = 1 << 0,
    UNAuthorizationOptionSound = 1 << 1,
    UNAuthorizationOptionAlert = 1 << 2,
    UNAuthorizationOptionCarPlay = 1 << 3,
    UNAuthorizationOptionCriticalAlert = 1 << 4,
    UNAuthorizationOptionProvidesAppNotificationSettings = 1 << 5,
    UNAuthorizationOptionProvisional = 1 << 6,
};

// How a notification shows while the application is frontmost; List and Banner [11.0] replace Alert.
typedef NSUInteger UNNotificationPresentationOptions;
// These bits agree with the authorization options only up to Alert: 1 << 3 is List here but
// CarPlay there, and 1 << 4 is Banner here but CriticalAlert there. Both typedefs are NSUInteger,
// so the compiler does not notice one set passed for the other.
enum : NSUInteger {
    UNNotificationPresentationOptionNone = 0,
    UNNotificationPresentationOptionBadge = 1 << 0,
    UNNotificationPresentationOptionSound = 1 << 1,
    UNNotificationPresentationOptionAlert = 1 << 2,
    UNNotificationPresentationOptionList = 1 << 3,
    UNNotificationPresentationOptionBanner = 1 << 4,
};

// Needed ahead of the delegate protocol, which names the centre before its interface. The response
// and the trigger stay forward declarations, so code can pass their pointers on but not send them
// messages.
@class UNNotification;
@class UNNotificationResponse;
@class UNNotificationTrigger;
@class UNUserNotificationCenter;

@interface UNNotificationContent : NSObject <NSCopying, NSMutableCopying>
@property(readonly, copy) NSString *title;
@property(readonly, copy) NSString *body;
@end

@interface UNMutableNotificationContent : UNNotificationContent
@property(copy) NSString *title;
// Declared again without readonly, which adds the setter that the base class withholds.
@property(copy) NSString *body;
@end

@interface UNNotificationRequest : NSObject <NSCopying>
// A nil trigger delivers at once.
+ (instancetype)requestWithIdentifier:(NSString *)identifier
                              content:(UNNotificationContent *)content
                              trigger:(UNNotificationTrigger *)trigger;
@property(readonly, copy) NSString *identifier;
// There is no setter, so the content is filled in before the request is made from it.
@property(readonly, copy) UNNotificationContent *content;
@end

@interface UNNotification : NSObject <NSCopying>
@property(readonly, copy) NSDate *date;
@property(readonly, copy) UNNotificationRequest *request;
@end

@protocol UNUserNotificationCenterDelegate <NSObject>
@optional
- (void)userNotificationCenter:(UNUserNotificationCenter *)center
       willPresentNotification:(UNNotification *)notification
         withCompletionHandler:(void (^)(UNNotificationPresentationOptions options))completionHandler;
- (void)userNotificationCenter:(UNUserNotificationCenter *)center
    didReceiveNotificationResponse:(UNNotificationResponse *)response
             withCompletionHandler:(void (^)(void))completionHandler;
@end

@interface UNUserNotificationCenter : NSObject
+ (UNUserNotificationCenter *)currentNotificationCenter;
// Weak: setting the delegate does not keep it alive, so whoever sets it has to hold it as well.
@property(weak) id<UNUserNotificationCenterDelegate> delegate;
- (void)requestAuthorizationWithOptions:(UNAuthorizationOptions)options
                      completionHandler:(void (^)(BOOL granted, NSError *error))completionHandler;
- (void)addNotificationRequest:(UNNotificationRequest *)request
         withCompletionHandler:(void (^)(NSError *error))completionHandler;
- (void)removeAllDeliveredNotifications;
- (void)removeAllPendingNotificationRequests;
@end
