// SPDX-License-Identifier: MIT
#include "application_reopen.h"

#include <QObject>
#include <QPointer>

#import <AppKit/AppKit.h>
#include <CoreServices/CoreServices.h>

// Receives the reopen Apple event ('rapp') that the Dock and the Finder send to a running
// application.
@interface FennoryReopenHandler : NSObject
- (instancetype)initWithReopen:(std::function<void()>)reopen;
- (void)handleReopen:(NSAppleEventDescriptor *)event withReplyEvent:(NSAppleEventDescriptor *)reply;
@end

@implementation FennoryReopenHandler {
    std::function<void()> _reopen;
}

- (instancetype)initWithReopen:(std::function<void()>)reopen
{
    self = [super init];
    if (self)
        _reopen = std::move(reopen);
    return self;
}

- (void)handleReopen:(NSAppleEventDescriptor *)event withReplyEvent:(NSAppleEventDescriptor *)reply
{
    (void)event;
    (void)reply;
    _reopen();
}
@end

static FennoryReopenHandler *s_handler = nil;

static void installReopenHandler()
{
    [[NSAppleEventManager sharedAppleEventManager] setEventHandler:s_handler
                                                       andSelector:@selector(handleReopen:withReplyEvent:)
                                                     forEventClass:kCoreEventClass
                                                        andEventID:kAEReopenApplication];
}

void onApplicationReopen(QObject *context, std::function<void()> reopen)
{
    const QPointer<QObject> alive(context);
    s_handler = [[FennoryReopenHandler alloc] initWithReopen:[alive, reopen = std::move(reopen)] {
        if (alive)
            reopen();
    }];
    // AppKit installs its own reopen handler while the application finishes launching, and a
    // handler installed after that replaces it.
    if (NSRunningApplication.currentApplication.finishedLaunching) {
        installReopenHandler();
        return;
    }
    __block id observer = [[NSNotificationCenter defaultCenter]
        addObserverForName:NSApplicationDidFinishLaunchingNotification
                    object:nil
                     queue:nil
                usingBlock:^(NSNotification *notification) {
                    (void)notification;
                    installReopenHandler();
                    [[NSNotificationCenter defaultCenter] removeObserver:observer];
                    observer = nil;
                }];
}
