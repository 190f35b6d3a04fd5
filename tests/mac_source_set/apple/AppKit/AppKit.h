// SPDX-License-Identifier: MIT
// GNUstep's AppKit, then what our Mac sources use that GNUstep lacks or types otherwise, each
// as Apple's AppKit documentation declares it (the macOS version that brought it in brackets).
#pragma once

// GNUstep makes the presentation options an enum. Apple's are options over NSUInteger, whose
// members combine with | into the type itself in C++.
#define NSApplicationPresentationOptions GNUstepApplicationPresentationOptions
// GNUstep's current application is `id`, whose properties do not read with a dot; Apple's is
// a typed class property, declared below.
#define currentApplication gnustepCurrentApplication
#include_next <AppKit/AppKit.h>
#undef currentApplication
#undef NSApplicationPresentationOptions
typedef NSUInteger NSApplicationPresentationOptions;

// Pasteboard types are strings under a name of their own [10.13].
typedef NSString *NSPasteboardType;

// How the system lets a program read the general pasteboard outside a paste the user makes [15.4].
typedef NSInteger NSPasteboardAccessBehavior;
enum : NSInteger {
    NSPasteboardAccessBehaviorDefault = 0,
    NSPasteboardAccessBehaviorAsk = 1,
    NSPasteboardAccessBehaviorAlwaysAllow = 2,
    NSPasteboardAccessBehaviorAlwaysDeny = 3,
};

@interface NSPasteboard (AppleSinceGNUstep)
// Empties the pasteboard and takes it over; the new change count [10.6].
- (NSInteger)clearContents;
@property(readonly) NSPasteboardAccessBehavior accessBehavior; // [15.4]
@end

// Whether the title is drawn in the title bar [10.10].
typedef NSInteger NSWindowTitleVisibility;
enum : NSInteger {
    NSWindowTitleVisible = 0,
    NSWindowTitleHidden = 1,
};

// How the toolbar sits against the title bar [11.0].
typedef NSInteger NSWindowToolbarStyle;
enum : NSInteger {
    NSWindowToolbarStyleAutomatic = 0,
    NSWindowToolbarStyleExpanded = 1,
    NSWindowToolbarStylePreference = 2,
    NSWindowToolbarStyleUnified = 3,
    NSWindowToolbarStyleUnifiedCompact = 4,
};

@interface NSWindow (AppleSinceGNUstep)
@property NSWindowTitleVisibility titleVisibility;   // [10.10]
@property BOOL titlebarAppearsTransparent;           // [10.10]
@property NSWindowToolbarStyle toolbarStyle;         // [11.0]
// GNUstep has the style mask's getter only; Apple's property is read and write [10.0].
- (void)setStyleMask:(NSWindowStyleMask)styleMask;
@end

// The window delegate's answer for the presentation of its full-screen space [10.7]. Apple's
// is an optional method of NSWindowDelegate; a protocol cannot be reopened, so it is declared
// here on NSObject, which gives its selector a declaration all the same.
@interface NSObject (AppleWindowDelegateSinceGNUstep)
- (NSApplicationPresentationOptions)window:(NSWindow *)window
      willUseFullScreenPresentationOptions:(NSApplicationPresentationOptions)proposedOptions;
@end

// Posted when the window has entered or left full screen [10.7].
APPKIT_EXPORT NSNotificationName const NSWindowDidEnterFullScreenNotification;
APPKIT_EXPORT NSNotificationName const NSWindowDidExitFullScreenNotification;

@interface NSApplication (AppleSinceGNUstep)
// Regular (Dock and menu bar), accessory (neither) or prohibited; YES when it took [10.6].
- (BOOL)setActivationPolicy:(NSApplicationActivationPolicy)activationPolicy;
// Asks to become the active application, which the system may decline [14.0].
- (void)activate;
@end

@interface NSRunningApplication (AppleSinceGNUstep)
@property(class, readonly) NSRunningApplication *currentApplication; // [10.6]
@end

// The Apple event codes are four characters in 32 bits (CoreServices).
typedef uint32_t AEEventClass;
typedef uint32_t AEEventID;

@interface NSAppleEventManager (AppleSinceGNUstep)
+ (NSAppleEventManager *)sharedAppleEventManager; // [10.0]
// Calls `handleEventSelector` on `handler` with the event and the reply descriptor [10.0].
- (void)setEventHandler:(id)handler
            andSelector:(SEL)handleEventSelector
          forEventClass:(AEEventClass)eventClass
             andEventID:(AEEventID)eventID;
@end

@interface NSTimer (AppleSinceGNUstep)
// How late the timer may fire, so that the system can group wake-ups [10.9].
@property NSTimeInterval tolerance;
@end
