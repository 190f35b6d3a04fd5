// SPDX-License-Identifier: MIT
#include "mac/main_app_window_mac.h"

#include <QWidget>

#import <AppKit/AppKit.h>
#include <objc/runtime.h>

namespace mac {

static constexpr NSApplicationPresentationOptions kFullScreenPresentation =
    NSApplicationPresentationFullScreen | NSApplicationPresentationAutoHideToolbar
    | NSApplicationPresentationAutoHideMenuBar;

// Qt's own object is the window's delegate; it gets the one full-screen answer it lacks.
static void answerFullScreenPresentation(NSWindow *window)
{
    const SEL selector = @selector(window:willUseFullScreenPresentationOptions:);
    id delegate = window.delegate;
    if (!delegate || [delegate respondsToSelector:selector])
        return;
    IMP answer = imp_implementationWithBlock(
        ^NSApplicationPresentationOptions(id, NSWindow *, NSApplicationPresentationOptions) {
            return kFullScreenPresentation;
        });
    class_addMethod([delegate class], selector, answer, "Q@:@Q");
}

// Puts a visual effect view that blurs what lies behind the window under the content view,
// Qt's view, which stays the content view: Qt shows, hides and sizes the NSWindow only while its
// view is the window's content view (QCocoaWindow::isContentView), and would otherwise treat it
// as a child view and never order the window in.
static void addVibrancy(NSWindow *window)
{
    NSView *content = window.contentView;
    NSVisualEffectView *effect = [[NSVisualEffectView alloc] initWithFrame:content.frame];
    effect.material = NSVisualEffectMaterialSidebar;
    effect.blendingMode = NSVisualEffectBlendingModeBehindWindow;
    effect.state = NSVisualEffectStateActive;
    effect.autoresizingMask = NSViewWidthSizable | NSViewHeightSizable;
    [content.superview addSubview:effect positioned:NSWindowBelow relativeTo:content];
}

// The hidden title over a transparent title bar, with the content running under it.
static void applyTitleBar(NSWindow *window)
{
    window.titleVisibility = NSWindowTitleHidden;
    window.titlebarAppearsTransparent = YES;
    window.styleMask |= NSWindowStyleMaskFullSizeContentView;
}

// Qt sets the window's style mask afresh when it enters or leaves full screen (Qt 6.9 and
// later), which takes the content out from under the title bar. It is set again after each,
// on a later turn than Qt's own handling of the same notification, which may come after ours.
static void keepTitleBarThroughFullScreen(NSWindow *window)
{
    __weak NSWindow *weakWindow = window;
    for (NSString *name in @[NSWindowDidEnterFullScreenNotification, NSWindowDidExitFullScreenNotification]) {
        [[NSNotificationCenter defaultCenter] addObserverForName:name
                                                          object:window
                                                           queue:NSOperationQueue.mainQueue
                                                      usingBlock:^(NSNotification *notification) {
                                                          (void)notification;
                                                          [NSOperationQueue.mainQueue addOperationWithBlock:^{
                                                              if (NSWindow *styled = weakWindow)
                                                                  applyTitleBar(styled);
                                                          }];
                                                      }];
    }
}

void styleMainWindow(QWidget *window)
{
    // WId is an integer: ARC takes an object pointer from it only through a bridge.
    NSView *view = (__bridge NSView *)reinterpret_cast<void *>(window->winId());
    NSWindow *nsWindow = view.window;
    if (!nsWindow)
        return;
    applyTitleBar(nsWindow);
    keepTitleBarThroughFullScreen(nsWindow);
    nsWindow.movableByWindowBackground = YES;
    nsWindow.toolbar = [[NSToolbar alloc] initWithIdentifier:@"org.fennory.Fennory.main"];
    if (@available(macOS 11.0, *))
        nsWindow.toolbarStyle = NSWindowToolbarStyleUnified;
    addVibrancy(nsWindow);
    answerFullScreenPresentation(nsWindow);
}

void becomeAccessory()
{
    [NSApp setActivationPolicy:NSApplicationActivationPolicyAccessory];
}

void becomeRegular()
{
    [NSApp setActivationPolicy:NSApplicationActivationPolicyRegular];
    // An accessory application's window opens behind the frontmost application's; Qt makes it
    // the key window but does not activate the application. From macOS 14 activation is a
    // request, and activateIgnoringOtherApps: no longer brings the window forward; SDKs before
    // 14 have no -activate.
#if __MAC_OS_X_VERSION_MAX_ALLOWED >= 140000
    if (@available(macOS 14.0, *)) {
        [NSApp activate];
        return;
    }
#endif
    [NSApp activateIgnoringOtherApps:YES];
}

} // namespace mac
