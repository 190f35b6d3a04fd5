// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/rich_clipboard.h"
#include "preferences/preferences_store.h"
#include "services/text_digest.h"

#include <QCoro/QCoroTask>
#include <optional>

namespace fennory {

// A copy belongs to the running series while it is reported at most this long after the
// series began (or after its last counted clean).
inline constexpr qint64 kSeriesWindowMicroseconds = 3'000'000;

// What the cleaner remembers between change reports; shared by every handling in the process.
struct CleanerState
{
    // The untrimmed text that started the series, as a digest so that a large copy is not held
    // once it has been handled; none before the first copy.
    std::optional<TextDigest> lastClipboard;
    qint64 tries = 0;
    qint64 timeStamp = 0; // monotonic microseconds of a report; meaningful once lastClipboard is set
    bool justCleaned = false;
    // The latest report: what cleaning on request reads.
    std::optional<ClipboardChange> latestChange;
};

CleanerState &cleanerState();

// Handles one change report. False when the change was ignored (our own echo, a report whose
// ownership has already been replaced, or no plain text), true when it was examined, cleaned or not.
QCoro::Task<bool> handleClipboardData(ClipboardChange change);

// Rewrites the clipboard as `snapshot`'s trimmed plain text, then expects its echo and, for the
// copy that completes the series (reported at `reportedAt`), counts it. A clipboard that holds
// that text alone already is not written again (nothing would change), and still counts. False
// when the write did not take effect. The caller has checked, after its last wait, that the
// snapshot's change is still the latest report, `replacing`: the write replaces that ownership
// only, so a copy made while a large text is trimmed and encoded stays and nothing is counted.
QCoro::Task<bool> handleClipboard(ClipboardSnapshot snapshot, PreferencesStore *store, qint64 copyTries,
                                  qint64 reportedAt, quint64 replacing);

enum class CleanNowResult { cleaned, nothingToClean, notWritten };

// Cleans the clipboard at the user's request, whatever the series: its text becomes plain and
// trimmed, counted and notified as a cleaning. A clipboard without text is left untouched.
QCoro::Task<CleanNowResult> cleanClipboardNow();

} // namespace fennory
