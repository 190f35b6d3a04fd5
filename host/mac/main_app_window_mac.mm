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

void styleMainWindow(QWidget *window)
{
    // WId is an integer: ARC takes an object pointer from it only through a bridge.
    NSView *view = (__bridge NSView *)reinterpret_cast<void *>(window->winId());
    NSWindow *nsWindow = view.window;
    if (!nsWindow)
        return;
    nsWindow.titleVisibility = NSWindowTitleHidden;
    nsWindow.titlebarAppearsTransparent = YES;
    nsWindow.styleMask |= NSWindowStyleMaskFullSizeContentView;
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
    // the key window but does not activate the application.
    // (Deprecated from macOS 14 for -activate, which older SDKs lack; it still activates.)
    [NSApp activateIgnoringOtherApps:YES];
}

} // namespace mac
