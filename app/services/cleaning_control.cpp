// SPDX-License-Identifier: MIT
#include "services/cleaning_control.h"

#include "core/debug_log.h"
#include "services/cleaner.h"
#include "services/restore_point.h"
#include "services/setting_service.h"
#include "services/system_tray.h"

namespace fennory {

QCoro::Task<> setCleaningPaused(bool paused)
{
    co_await settingSetPaused(paused);
    debugLog(paused ? QStringLiteral("Cleaning paused.") : QStringLiteral("Cleaning resumed."));
    const bool trayShown = co_await settingShowTrayMenu();
    // A new icon and menu take over from the ones showing the earlier state.
    if (trayShown)
        co_await initSystemTray(true);
}

QCoro::Task<> cleanNow()
{
    debugLog(QStringLiteral("Clean the clipboard now"));
    co_await cleanClipboardNow();
}

QCoro::Task<> restoreNow()
{
    debugLog(QStringLiteral("Restore the formatting"));
    co_await restoreFormatting();
}

} // namespace fennory
