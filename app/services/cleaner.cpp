// SPDX-License-Identifier: MIT
#include "services/cleaner.h"

#include "core/clock.h"
#include "core/debug_log.h"
#include "core/large_text.h"
#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "services/analytics.h"
#include "services/copying_applications.h"
#include "services/notifications.h"
#include "services/restore_point.h"
#include "services/setting_service.h"
#include "services/white_space.h"

#include <limits>

namespace fennory {

CleanerState &cleanerState()
{
    static CleanerState state;
    return state;
}

// A large text is trimmed and hashed apart from the loop (a shared copy of a QString costs nothing).
static QCoro::Task<QString> trimmedText(QString text)
{
    const qsizetype units = text.size();
    auto trim = [text = std::move(text)]() mutable { return trimWhiteSpace(std::move(text)); };
    QCoro::Task<QString> trimming = workOnText(units, std::move(trim));
    co_return co_await std::move(trimming);
}

static QCoro::Task<TextDigest> digestOfText(QString text)
{
    const qsizetype units = text.size();
    auto digest = [text = std::move(text)] { return digestOf(text); };
    QCoro::Task<TextDigest> hashing = workOnText(units, std::move(digest));
    co_return co_await std::move(hashing);
}

// Started right after the clipboard write; reads `tries` when it runs, so a further copy of an
// already cleaned series posts nothing.
static QCoro::Task<> decideNotification(qsizetype cleanedLength, qint64 copyTries)
{
    const bool enabled = co_await settingNotification();
    if (enabled && cleanerState().tries == copyTries) {
        spawn(localNotifications().clearAll(), "clear notifications");
        spawn(notifyCleaned(cleanedLength), "post notification");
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
                                  qint64 reportedAt, quint64 replacing)
{
    CleanerState &state = cleanerState();
    // Only the copy that completes the series counts, decided now: further copies of the same
    // text may be reported while the write below waits (a program that takes the clipboard back
    // after every change), and they move the series on.
    const bool completesSeries = state.tries <= copyTries;
    const qsizetype length = snapshot.plainText ? snapshot.plainText->size() : 0;
    debugLog(QStringLiteral(">>> ---- Cleaning clipboard ---- from: %1 ---- to: %2   ")
                 .arg(snapshot.htmlLength.value_or(0))
                 .arg(length));

    // A copy reported after this point forgets what is kept below.
    const quint64 restoreGeneration = RestorePoint::instance().generation();
    // The untrimmed text stays for the restore point; trimming shares it when there is nothing
    // to trim, so a large copy is held twice only when it had white space around it.
    QString plain = std::move(snapshot.plainText).value_or(QString());
    snapshot.plainText.reset();
    QString trimmed = co_await trimmedText(plain);
    // Trimming only ever shortens: the same length is the same text.
    if (snapshot.textOnly && trimmed.size() == length) {
        // Writing it back would change nothing, and a program that puts the clipboard back after
        // every change would answer it, and so on without end. No write, so no echo to expect.
        debugLog(QStringLiteral("!!! Clipboard already holds the plain text, not rewriting it."));
    } else {
        const bool written = co_await platform<RichClipboard>().writePlainText(std::move(trimmed), replacing);
        if (!written) {
            debugLog(QStringLiteral("!!! Clipboard write did not take effect, not counting it."));
            // Most often a newer copy came while the text was on its way (a program that puts the
            // clipboard back after every change): it belongs to the series, and the same text
            // completes it in this one's place.
            if (completesSeries)
                --state.tries;
            co_return false;
        }
        // What the cleaning just wrote over, kept for Restore Formatting. A clipboard that
        // already held its text alone keeps nothing: putting it back would change nothing.
        RestorePoint::instance().keep(restoreGeneration, std::move(plain), std::move(snapshot.formats));
        // The write causes the echo, so its report is expected from now on, also if counting
        // fails. Set before anything can wait: the count's durable write may finish on a later turn.
        state.justCleaned = true;
    }
    spawn(decideNotification(length, copyTries), "notification decision");

    if (completesSeries) {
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

// Whether `change` is still the clipboard's latest report. A copy reported while this one was
// read is what the clipboard holds now: cleaning the older one would overwrite it. A later
// report that may only announce this copy again (Mutter through Xwayland) is no newer copy: the
// backend reads such a repeat as no change, so it could not complete the series itself.
static bool isStillLatest(const ClipboardChange &change)
{
    const std::optional<ClipboardChange> &latest = cleanerState().latestChange;
    return latest && (latest->id == change.id || latest->mayRepeat == change.id);
}

// Whether the user has left this copy alone: cleaning paused, or an application whose copies
// are never cleaned. Such a copy is not read, and it neither starts nor continues a series.
static QCoro::Task<bool> leftAlone(QString application)
{
    const bool paused = co_await settingPaused();
    if (paused) {
        debugLog(QStringLiteral("!!! Cleaning is paused, ignoring."));
        co_return true;
    }
    if (application.isEmpty())
        co_return false;
    const QStringList excluded = co_await settingNeverCleanFrom();
    if (!excluded.contains(application))
        co_return false;
    debugLog(QStringLiteral("!!! Copied from %1, which is never cleaned; ignoring.").arg(application));
    co_return true;
}

// A large copy's text dies with the handling that read it: let go of apart from the loop.
struct ReleasedApart
{
    std::optional<ClipboardSnapshot> &snapshot;
    ~ReleasedApart()
    {
        if (snapshot && snapshot->plainText)
            releaseApart(std::move(*snapshot->plainText));
    }
};

QCoro::Task<bool> handleClipboardData(ClipboardChange change)
{
    CleanerState &state = cleanerState();
    state.latestChange = change;
    // Checked before any wait, so the echo of our own write is recognised as the next report.
    if (isOwnEcho(change, state)) {
        debugLog(QStringLiteral("!!! Clipboard just cleaned, ignoring this setData()"));
        state.justCleaned = false;
        co_return false;
    }
    // The clipboard holds something newer than the latest cleaning: nothing is put back now.
    RestorePoint::instance().forget();
    CopyingApplications::instance().note(change.application);

    PreferencesStore *store = co_await obtainPreferences();
    const bool ignored = co_await leftAlone(change.application);
    if (ignored)
        co_return false;
    std::optional<ClipboardSnapshot> snapshot = co_await platform<RichClipboard>().read(change);
    const ReleasedApart released{snapshot};
    if (!snapshot) {
        debugLog(QStringLiteral("!!! Clipboard changed again before it was read, ignoring."));
        co_return false;
    }
    if (!snapshot->plainText) {
        debugLog(QStringLiteral("!!! Clipboard is null or image, ignoring."));
        co_return false;
    }
    // Text that trims to nothing is never written back: cleaning it would empty the clipboard of
    // what the application offered (its HTML among it), and the next paste would insert nothing.
    // Such a copy neither starts nor continues a series.
    if (isWhiteSpaceOnly(*snapshot->plainText)) {
        debugLog(QStringLiteral("!!! Clipboard holds white space alone, leaving it alone."));
        co_return false;
    }
    if (!snapshot->htmlLength) {
        const bool formattedOnly = co_await settingOnlyFormattedCopies();
        if (formattedOnly) {
            debugLog(QStringLiteral("!!! Plain text without formatting, leaving it alone."));
            co_return false;
        }
    }
    const qint64 copyTries = co_await settingCopyTries();

    const TextDigest digest = co_await digestOfText(*snapshot->plainText);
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

    if (state.tries < copyTries)
        co_return true;
    // A copy that is no longer the latest still belongs to its series (a slow program's double
    // copy is read after its second report), but it cannot complete it: the newer copy, if it is
    // the same text, does. Nothing waits from here to the write but a large text's trimming and
    // encoding, and the write gives up where a copy came meanwhile.
    if (!isStillLatest(change)) {
        debugLog(QStringLiteral("!!! Clipboard changed while it was read, not cleaning it."));
        --state.tries;
        co_return true;
    }
    co_await handleClipboard(std::move(*snapshot), store, copyTries, change.reportedAt, state.latestChange->id);
    co_return true;
}

QCoro::Task<CleanNowResult> cleanClipboardNow()
{
    CleanerState &state = cleanerState();
    const std::optional<ClipboardChange> change = state.latestChange;
    if (!change) {
        debugLog(QStringLiteral("!!! Nothing to clean: no copy seen since the start."));
        co_return CleanNowResult::nothingToClean;
    }
    if (change->origin == ClipboardOrigin::Ours) {
        debugLog(QStringLiteral("!!! Nothing to clean: the clipboard holds our plain text already."));
        co_return CleanNowResult::nothingToClean;
    }
    PreferencesStore *store = co_await obtainPreferences();
    const qint64 copyTries = co_await settingCopyTries();
    std::optional<ClipboardSnapshot> snapshot = co_await platform<RichClipboard>().read(*change);
    if (!snapshot) {
        debugLog(QStringLiteral("!!! Clipboard changed while it was read, not cleaning it."));
        co_return CleanNowResult::nothingToClean;
    }
    if (!snapshot->plainText || isWhiteSpaceOnly(*snapshot->plainText)) {
        debugLog(QStringLiteral("!!! Nothing to clean: the clipboard holds no text."));
        co_return CleanNowResult::nothingToClean;
    }
    // Where the platform cannot say the content is ours, plain trimmed text is known by itself.
    const QString &text = *snapshot->plainText;
    if (!snapshot->htmlLength && !isTrimmedWhiteSpace(text.front()) && !isTrimmedWhiteSpace(text.back())) {
        debugLog(QStringLiteral("!!! Nothing to clean: the clipboard holds plain text already."));
        co_return CleanNowResult::nothingToClean;
    }
    const TextDigest digest = co_await digestOfText(text);
    // The last wait before the write's own: a copy reported by now is what the clipboard holds.
    if (!isStillLatest(*change)) {
        debugLog(QStringLiteral("!!! Clipboard changed while it was read, not cleaning it."));
        co_return CleanNowResult::nothingToClean;
    }
    // As if the series had just been completed by this copy: it is counted and notified, and a
    // further copy of the same text within the window is rewritten but not counted again.
    const qint64 now = clock().monotonicMicroseconds();
    state.lastClipboard = digest;
    state.tries = copyTries;
    state.timeStamp = now;
    const bool written = co_await handleClipboard(std::move(*snapshot), store, copyTries, now, state.latestChange->id);
    co_return written ? CleanNowResult::cleaned : CleanNowResult::notWritten;
}

} // namespace fennory
