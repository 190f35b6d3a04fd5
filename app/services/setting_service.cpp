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

QCoro::Task<bool> settingBool(QString key)
{
    const bool fallback = settingDefinition(key).fallback.toBool();
    PreferencesStore *store = co_await obtainPreferences();
    co_return (co_await store->readBool(key)).value_or(fallback);
}

QCoro::Task<bool> settingSetBool(QString key, bool value)
{
    PreferencesStore *store = co_await obtainPreferences();
    co_return co_await store->writeBool(key, value);
}

// A stored integer below the setting's lowest cannot be meant (only an edited file holds one):
// it reads as absent.
QCoro::Task<qint64> settingInt(QString key)
{
    const SettingDefinition &definition = settingDefinition(key);
    const qint64 fallback = definition.fallback.toLongLong();
    PreferencesStore *store = co_await obtainPreferences();
    const qint64 value = (co_await store->readInt(key)).value_or(fallback);
    if (value >= definition.lowest)
        co_return value;
    qCWarning(lcPlatform).noquote()
        << QStringLiteral("preference %1 is below %2; using its default").arg(key).arg(definition.lowest);
    co_return fallback;
}

QCoro::Task<bool> settingSetInt(QString key, qint64 value)
{
    PreferencesStore *store = co_await obtainPreferences();
    co_return co_await store->writeInt(key, value);
}

QCoro::Task<QStringList> settingNames(QString key)
{
    PreferencesStore *store = co_await obtainPreferences();
    co_return (co_await store->readStringList(key)).value_or(settingDefinition(key).fallback.toStringList());
}

QCoro::Task<bool> settingSetNames(QString key, QStringList value)
{
    PreferencesStore *store = co_await obtainPreferences();
    co_return co_await store->writeStringList(key, value);
}

QCoro::Task<bool> settingShowMainWindow()
{
    return settingBool(preference::showMainWindow);
}

QCoro::Task<bool> settingSetShowMainWindow(bool value)
{
    return settingSetBool(preference::showMainWindow, value);
}

QCoro::Task<bool> settingShowTrayMenu()
{
    return settingBool(preference::showTrayMenu);
}

QCoro::Task<bool> settingSetSTrayMenu(bool value)
{
    return settingSetBool(preference::showTrayMenu, value);
}

QCoro::Task<bool> settingNotification()
{
    return settingBool(preference::notification);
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
    return settingInt(preference::copyTries);
}

QCoro::Task<qint64> settingSetsettingCopyTries(qint64 value)
{
    co_await settingSetInt(preference::copyTries, value);
    co_return value;
}

QCoro::Task<qint64> getTotalChars()
{
    return settingInt(preference::totalChars);
}

QCoro::Task<bool> settingPaused()
{
    return settingBool(preference::paused);
}

QCoro::Task<bool> settingSetPaused(bool value)
{
    return settingSetBool(preference::paused, value);
}

QCoro::Task<bool> settingOnlyFormattedCopies()
{
    return settingBool(preference::onlyFormattedCopies);
}

QCoro::Task<QStringList> settingNeverCleanFrom()
{
    return settingNames(preference::neverCleanFrom);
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
