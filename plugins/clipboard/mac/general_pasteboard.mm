// SPDX-License-Identifier: MIT
#include "pasteboard.h"

#import <AppKit/AppKit.h>

namespace fennory {

namespace {

class GeneralPasteboard final : public Pasteboard
{
public:
    qint64 changeCount() const override { return qint64(NSPasteboard.generalPasteboard.changeCount); }

    QStringList types() const override
    {
        QStringList found;
        @autoreleasepool {
            for (NSPasteboardType type in NSPasteboard.generalPasteboard.types)
                found.append(QString::fromNSString(type));
        }
        return found;
    }

    std::optional<QByteArray> data(const QString &type) const override
    {
        // The pool lets go of AppKit's copy as soon as ours is made: the data may be large.
        @autoreleasepool {
            NSData *bytes = [NSPasteboard.generalPasteboard dataForType:type.toNSString()];
            if (!bytes)
                return std::nullopt;
            return QByteArray::fromNSData(bytes);
        }
    }

    std::optional<qint64> write(const QString &text, const QList<ClipboardFormat> &formats) override
    {
        @autoreleasepool {
            NSPasteboard *pasteboard = NSPasteboard.generalPasteboard;
            const NSInteger cleared = [pasteboard clearContents];
            if (![pasteboard setString:text.toNSString() forType:NSPasteboardTypeString])
                return std::nullopt;
            for (const ClipboardFormat &format : formats) {
                if (![pasteboard setData:format.data.toNSData() forType:QString::fromUtf8(format.type).toNSString()])
                    return std::nullopt;
            }
            return qint64(cleared);
        }
    }

    // The user's choice in System Settings since macOS 15.4. A program that has never made the
    // system ask reports the default; whether the system then asks is the system's business,
    // and it explains itself when it does.
    PasteboardAccess access() const override
    {
#if __MAC_OS_X_VERSION_MAX_ALLOWED >= 150400
        if (@available(macOS 15.4, *)) {
            switch (NSPasteboard.generalPasteboard.accessBehavior) {
            case NSPasteboardAccessBehaviorAsk:
                return PasteboardAccess::asks;
            case NSPasteboardAccessBehaviorAlwaysDeny:
                return PasteboardAccess::denied;
            case NSPasteboardAccessBehaviorDefault:
            case NSPasteboardAccessBehaviorAlwaysAllow:
                return PasteboardAccess::allowed;
            }
        }
#endif
        return PasteboardAccess::allowed;
    }
};

class RunLoopTimer final : public PollTimer
{
public:
    ~RunLoopTimer() override { stop(); }

    void start(std::chrono::milliseconds interval, std::chrono::milliseconds tolerance,
               std::function<void()> tick) override
    {
        stop();
        auto shared = std::make_shared<std::function<void()>>(std::move(tick));
        m_timer = [NSTimer timerWithTimeInterval:double(interval.count()) / 1000.0
                                         repeats:YES
                                           block:^(NSTimer *fired) {
                                               (void)fired;
                                               // The tick may replace this timer, and with it this block.
                                               const std::shared_ptr<std::function<void()>> running = shared;
                                               (*running)();
                                           }];
        m_timer.tolerance = double(tolerance.count()) / 1000.0;
        // Common modes: copies made while a menu is open or a window is being resized count too.
        [NSRunLoop.mainRunLoop addTimer:m_timer forMode:NSRunLoopCommonModes];
    }

    void stop() override
    {
        [m_timer invalidate];
        m_timer = nil;
    }

private:
    NSTimer *m_timer = nil;
};

} // namespace

std::unique_ptr<Pasteboard> generalPasteboard()
{
    return std::make_unique<GeneralPasteboard>();
}

std::unique_ptr<PollTimer> runLoopTimer()
{
    return std::make_unique<RunLoopTimer>();
}

} // namespace fennory
