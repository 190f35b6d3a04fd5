// SPDX-License-Identifier: MIT
#include "services/cleaner.h"

#include "core/clock.h"
#include "core/debug_log.h"
#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "services/analytics.h"
#include "services/notifications.h"
#include "services/setting_service.h"
#include "services/white_space.h"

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

QCoro::Task<bool> handleClipboard(ClipboardSnapshot snapshot, PreferencesStore *store, qint64 copyTries)
{
    CleanerState &state = cleanerState();
    const QString plain = snapshot.plainText.value_or(QString());
    debugLog(QStringLiteral(">>> ---- Cleaning clipboard ---- from: %1 ---- to: %2   ")
                 .arg(snapshot.htmlLength.value_or(0))
                 .arg(plain.size()));

    co_await platform<RichClipboard>().writePlainText(trimWhiteSpace(plain));
    spawn(decideNotification(plain.size(), copyTries), "notification decision");

    if (state.tries <= copyTries) {
        const qint64 total = (co_await store->readInt(preference::totalChars)).value_or(preference::totalCharsDefault);
        spawn(Analytics::analyticsLogEvent(AnalyticsEventType::clipboard_cleaned), "analytics");
        co_await store->writeInt(preference::totalChars, total + plain.size());
        state.timeStamp = clock().nowMicroseconds();
    }
    co_return true;
}

QCoro::Task<bool> handleClipboardData()
{
    CleanerState &state = cleanerState();
    // Checked before any wait, so the echo of our own write is recognised as the next report.
    if (state.justCleaned) {
        debugLog(QStringLiteral("!!! Clipboard just cleaned, ignoring this setData()"));
        state.justCleaned = false;
        co_return false;
    }

    PreferencesStore *store = co_await obtainPreferences();
    const ClipboardSnapshot snapshot = co_await platform<RichClipboard>().read();
    if (!snapshot.plainText) {
        debugLog(QStringLiteral("!!! Clipboard is null or image, ignoring."));
        co_return false;
    }
    const qint64 copyTries = co_await settingCopyTries();

    const qint64 now = clock().nowMicroseconds();
    const bool sameSeries = state.lastClipboard == snapshot.plainText
        && now <= state.timeStamp + kSeriesWindowMicroseconds;
    if (sameSeries) {
        debugLog(QStringLiteral("!!! Same clipboard, increasing tries."));
        ++state.tries;
    } else {
        debugLog(QStringLiteral("!!! New Clipboard or old timed out - doing nothing."));
        state.tries = 1;
        state.timeStamp = now;
        state.lastClipboard = snapshot.plainText;
    }

    if (state.tries >= copyTries) {
        co_await handleClipboard(snapshot, store, copyTries);
        state.justCleaned = true;
    }
    co_return true;
}

} // namespace fennory
