// SPDX-License-Identifier: MIT
#include "services/cleaner.h"

#include "core/debug_log.h"
#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "services/analytics.h"
#include "services/notifications.h"
#include "services/setting_service.h"
#include "services/white_space.h"

#include <limits>

namespace fennory {

CleanerState &cleanerState()
{
    static CleanerState state;
    return state;
}

// Started right after the clipboard write; reads `tries` when it runs, so a further copy of an
// already cleaned series posts nothing.
static QCoro::Task<> decideNotification(qsizetype cleanedLength, qint64 copyTries)
{
    const bool enabled = co_await settingNotification();
    if (enabled && cleanerState().tries == copyTries) {
        spawn(localNotifications().clearAll(), "clear notifications");
        spawn(localNotifications().post(nextNotificationId(), QStringLiteral("Fennory Activated"),
                                        QString::number(cleanedLength) + QStringLiteral(" characters cleaned.")),
              "post notification");
    } else {
        debugLog(QStringLiteral("notification: false"));
    }
}

// The stored total grows by `added`, and stops at the largest value it can hold. A negative
// total can only come from an edited file and counts as none.
static qint64 addToTotal(qint64 total, qint64 added)
{
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    if (total < 0)
        return added;
    return total > largest - added ? largest : total + added;
}

QCoro::Task<bool> handleClipboard(ClipboardSnapshot snapshot, PreferencesStore *store, qint64 copyTries,
                                  qint64 reportedAt)
{
    CleanerState &state = cleanerState();
    const qsizetype length = snapshot.plainText ? snapshot.plainText->size() : 0;
    debugLog(QStringLiteral(">>> ---- Cleaning clipboard ---- from: %1 ---- to: %2   ")
                 .arg(snapshot.htmlLength.value_or(0))
                 .arg(length));

    // The text is handed on rather than copied: a large copy is held once, not twice.
    QString plain = std::move(snapshot.plainText).value_or(QString());
    snapshot.plainText.reset();
    QString trimmed = trimWhiteSpace(std::move(plain));
    // Trimming only ever shortens: the same length is the same text.
    if (snapshot.textOnly && trimmed.size() == length) {
        // Writing it back would change nothing, and a program that puts the clipboard back after
        // every change would answer it, and so on without end. No write, so no echo to expect.
        debugLog(QStringLiteral("!!! Clipboard already holds the plain text, not rewriting it."));
    } else {
        const bool written = co_await platform<RichClipboard>().writePlainText(std::move(trimmed));
        if (!written) {
            debugLog(QStringLiteral("!!! Clipboard write did not take effect, not counting it."));
            co_return false;
        }
        // The write causes the echo, so its report is expected from now on, also if counting
        // fails. Set before anything can wait: the count's durable write may finish on a later turn.
        state.justCleaned = true;
    }
    spawn(decideNotification(length, copyTries), "notification decision");

    if (state.tries <= copyTries) {
        const qint64 total = (co_await store->readInt(preference::totalChars)).value_or(preference::totalCharsDefault);
        spawn(Analytics::analyticsLogEvent(AnalyticsEventType::clipboard_cleaned), "analytics");
        co_await store->writeInt(preference::totalChars, addToTotal(total, length));
        state.timeStamp = reportedAt;
    }
    co_return true;
}

// Our own write's report: known by ownership where the platform tells it, otherwise the first
// report after a clean.
static bool isOwnEcho(const ClipboardChange &change, const CleanerState &state)
{
    if (change.origin == ClipboardOrigin::Unknown)
        return state.justCleaned;
    return change.origin == ClipboardOrigin::Ours;
}

QCoro::Task<bool> handleClipboardData(ClipboardChange change)
{
    CleanerState &state = cleanerState();
    // Checked before any wait, so the echo of our own write is recognised as the next report.
    if (isOwnEcho(change, state)) {
        debugLog(QStringLiteral("!!! Clipboard just cleaned, ignoring this setData()"));
        state.justCleaned = false;
        co_return false;
    }

    PreferencesStore *store = co_await obtainPreferences();
    std::optional<ClipboardSnapshot> snapshot = co_await platform<RichClipboard>().read(change);
    if (!snapshot) {
        debugLog(QStringLiteral("!!! Clipboard changed again before it was read, ignoring."));
        co_return false;
    }
    if (!snapshot->plainText) {
        debugLog(QStringLiteral("!!! Clipboard is null or image, ignoring."));
        co_return false;
    }
    const qint64 copyTries = co_await settingCopyTries();

    const TextDigest digest = digestOf(*snapshot->plainText);
    const bool sameSeries = state.lastClipboard == digest && change.reportedAt <= state.timeStamp + kSeriesWindowMicroseconds;
    if (sameSeries) {
        debugLog(QStringLiteral("!!! Same clipboard, increasing tries."));
        ++state.tries;
    } else {
        debugLog(QStringLiteral("!!! New Clipboard or old timed out - doing nothing."));
        state.tries = 1;
        state.timeStamp = change.reportedAt;
        state.lastClipboard = digest;
    }

    if (state.tries >= copyTries)
        co_await handleClipboard(std::move(*snapshot), store, copyTries, change.reportedAt);
    co_return true;
}

} // namespace fennory
