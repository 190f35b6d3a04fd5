// SPDX-License-Identifier: MIT
#include "services/setting_service.h"

#include "app_info/app_info.h"
#include "core/debug_log.h"
#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "launch_at_login/launch_at_login.h"
#include "services/notifications.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace fennory {

QCoro::Task<PreferencesStore *> obtainPreferences()
{
    PreferencesStore &store = platform<PreferencesStore>();
    co_await store.load();
    co_return &store;
}

static QCoro::Task<bool> readBool(QString key, bool fallback)
{
    PreferencesStore *store = co_await obtainPreferences();
    co_return (co_await store->readBool(key)).value_or(fallback);
}

static QCoro::Task<qint64> readInt(QString key, qint64 fallback)
{
    PreferencesStore *store = co_await obtainPreferences();
    co_return (co_await store->readInt(key)).value_or(fallback);
}

// An integer below `minimum` cannot be meant (only an edited file holds one): it reads as absent.
static QCoro::Task<qint64> readIntAtLeast(QString key, qint64 minimum, qint64 fallback)
{
    const qint64 value = co_await readInt(key, fallback);
    if (value >= minimum)
        co_return value;
    qCWarning(lcPlatform).noquote() << QStringLiteral("preference %1 is below %2; using its default").arg(key).arg(minimum);
    co_return fallback;
}

static QCoro::Task<bool> writeBool(QString key, bool value)
{
    PreferencesStore *store = co_await obtainPreferences();
    co_return co_await store->writeBool(key, value);
}

QCoro::Task<bool> settingShowMainWindow()
{
    return readBool(preference::showMainWindow, preference::showMainWindowDefault);
}

QCoro::Task<bool> settingSetShowMainWindow(bool value)
{
    return writeBool(preference::showMainWindow, value);
}

QCoro::Task<bool> settingShowTrayMenu()
{
    return readBool(preference::showTrayMenu, preference::showTrayMenuDefault);
}

QCoro::Task<bool> settingSetSTrayMenu(bool value)
{
    return writeBool(preference::showTrayMenu, value);
}

QCoro::Task<bool> settingNotification()
{
    return readBool(preference::notification, preference::notificationDefault);
}

QCoro::Task<bool> settingSetNotification(bool value)
{
    PreferencesStore *store = co_await obtainPreferences();
    // The request goes out before the value is stored, and the value is stored whatever the answer.
    spawn(requestNotificationAccess(value), "notification access");
    co_return co_await store->writeBool(preference::notification, value);
}

QCoro::Task<qint64> settingCopyTries()
{
    return readIntAtLeast(preference::copyTries, 1, preference::copyTriesDefault);
}

QCoro::Task<qint64> settingSetsettingCopyTries(qint64 value)
{
    PreferencesStore *store = co_await obtainPreferences();
    co_await store->writeInt(preference::copyTries, value);
    co_return value;
}

QCoro::Task<qint64> getTotalChars()
{
    return readIntAtLeast(preference::totalChars, 0, preference::totalCharsDefault);
}

static QCoro::Task<LaunchAtLogin *> configuredLaunchAtLogin()
{
    const AppInformation info = co_await platform<AppInfo>().information();
    LaunchAtLogin &launch = platform<LaunchAtLogin>();
    launch.configure({info.appName, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath(), {}});
    co_return &launch;
}

QCoro::Task<bool> settingAutostartOnBoot()
{
    LaunchAtLogin *launch = co_await configuredLaunchAtLogin();
    co_return co_await launch->isEnabled();
}

QCoro::Task<bool> settingSetAutostartOnBoot(bool value)
{
    LaunchAtLogin *launch = co_await configuredLaunchAtLogin();
    if (value)
        co_await launch->enable();
    else
        co_await launch->disable();
    co_return co_await launch->isEnabled();
}

} // namespace fennory
