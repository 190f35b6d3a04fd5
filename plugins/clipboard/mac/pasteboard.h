// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/rich_clipboard.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace fennory {

// What the system lets a program do with the general pasteboard outside a paste the user makes.
// Since macOS 15.4 the user may be asked first, or reads may be refused without a word.
enum class PasteboardAccess { allowed, asks, denied };

// The general pasteboard as far as the clipboard backend uses it: AppKit's in the Mac build,
// a fake in tests. Every call answers at once.
class Pasteboard
{
public:
    virtual ~Pasteboard() = default;
    // Rises with every change of the contents, ours included; the pasteboard gives no event.
    virtual qint64 changeCount() const = 0;
    // The uniform type identifiers the contents are offered as.
    virtual QStringList types() const = 0;
    // The bytes offered under `type`; absent when the owner provides none.
    virtual std::optional<QByteArray> data(const QString &type) const = 0;
    // Replaces the contents with one item: the UTF-8 plain text, and `formats` under their
    // types. The change count that clearing the old contents produced, absent when the item
    // could not be written.
    virtual std::optional<qint64> write(const QString &text, const QList<ClipboardFormat> &formats) = 0;
    // Whether reading the pasteboard without the user pasting is allowed, asked or refused.
    virtual PasteboardAccess access() const = 0;
};

// A repeating timer that may fire up to `tolerance` late, so that the system can group its
// wake-ups with others and let the processor sleep between them.
class PollTimer
{
public:
    virtual ~PollTimer() = default;
    // Replaces any earlier schedule.
    virtual void start(std::chrono::milliseconds interval, std::chrono::milliseconds tolerance,
                       std::function<void()> tick) = 0;
    virtual void stop() = 0;
};

// AppKit's general pasteboard and a run-loop timer (general_pasteboard.mm).
std::unique_ptr<Pasteboard> generalPasteboard();
std::unique_ptr<PollTimer> runLoopTimer();

} // namespace fennory
