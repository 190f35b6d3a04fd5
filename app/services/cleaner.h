// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/rich_clipboard.h"
#include "preferences/preferences_store.h"

#include <QCoro/QCoroTask>
#include <optional>

namespace fennory {

// A copy belongs to the running series while it comes at most this long after the series began
// (or after its last counted clean).
inline constexpr qint64 kSeriesWindowMicroseconds = 3'000'000;

// What the cleaner remembers between change reports; shared by every handling in the process.
struct CleanerState
{
    std::optional<QString> lastClipboard; // untrimmed text that started the series; none before the first copy
    qint64 tries = 0;
    qint64 timeStamp = 0; // microseconds; meaningful once lastClipboard is set
    bool justCleaned = false;
};

CleanerState &cleanerState();

// Handles one change report. False when the change was ignored (our own echo, or no plain
// text), true when it was examined, cleaned or not.
QCoro::Task<bool> handleClipboardData();

// Rewrites the clipboard as `snapshot`'s trimmed plain text and, for the copy that completes
// the series, counts it. Always true.
QCoro::Task<bool> handleClipboard(ClipboardSnapshot snapshot, PreferencesStore *store, qint64 copyTries);

} // namespace fennory
