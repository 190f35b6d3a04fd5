// SPDX-License-Identifier: MIT
#include "services/settings_table.h"

#include "screens/platform_texts.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace fennory {

const QList<SettingDefinition> &settingsTable()
{
    using Kind = SettingKind;
    using Effect = SettingEffect;
    static const QList<SettingDefinition> table = {
        {preference::copyTries, Kind::integer, preference::copyTriesDefault, 1, {2, 3, 4, 5, 6},
         QT_TRANSLATE_NOOP("Settings", "Number of copy-actions (%1)"),
         QT_TRANSLATE_NOOP("Settings", "Minimum times you have to copy before we clean formatting."), Effect::none, false},
        {preference::notification, Kind::boolean, preference::notificationDefault, 0, {},
         QT_TRANSLATE_NOOP("Settings", "Show notification"),
         QT_TRANSLATE_NOOP("Settings", "Show a notification each time Fennory is activated."),
         Effect::notificationAccess, true},
        {preference::showMainWindow, Kind::boolean, preference::showMainWindowDefault, 0, {},
         QT_TRANSLATE_NOOP("Settings", "Show main window on start"),
         QT_TRANSLATE_NOOP("Settings", "Show the main window when the application start up."), Effect::none, true},
        {preference::showTrayMenu, Kind::boolean, preference::showTrayMenuDefault, 0, {},
         QT_TRANSLATE_NOOP("Settings", "Show system tray menu"),
         QT_TRANSLATE_NOOP("Settings", "Show or hide the system tray menu."), Effect::statusBarIcon, true},
        {preference::autostartRow, Kind::boolean, false, 0, {}, QT_TRANSLATE_NOOP("Settings", "Autostart"), nullptr,
         Effect::launchAtLogin, false},
        {preference::onlyFormattedCopies, Kind::boolean, false, 0, {},
         QT_TRANSLATE_NOOP("Settings", "Only formatted copies"),
         QT_TRANSLATE_NOOP("Settings",
                           "Leave copies that carry nothing but plain text alone, such as code copied from a terminal."),
         Effect::none, false},
        {preference::neverCleanFrom, Kind::names, QStringList(), 0, {},
         QT_TRANSLATE_NOOP("Settings", "Never clean copies from"),
         QT_TRANSLATE_NOOP("Settings", "Copies from these applications are never cleaned or counted."), Effect::none,
         false},
        {preference::paused, Kind::boolean, false, 0, {}, nullptr, nullptr, Effect::none, false},
        {preference::totalChars, Kind::integer, preference::totalCharsDefault, 0, {}, nullptr, nullptr, Effect::none,
         false},
    };
    return table;
}

QString settingLabel(const SettingDefinition &setting)
{
    if (!setting.label)
        return {};
    const QString label = QCoreApplication::translate("Settings", setting.label);
    return label.contains(u"%1") ? label.arg(copyShortcut()) : label;
}

QString settingDescription(const SettingDefinition &setting)
{
    if (!setting.label)
        return {};
    return setting.description ? QCoreApplication::translate("Settings", setting.description) : autostartDescription();
}

const SettingDefinition &settingDefinition(const QString &key)
{
    for (const SettingDefinition &definition : settingsTable()) {
        if (definition.key == key)
            return definition;
    }
    qFatal("no setting named %s", qPrintable(key));
}

} // namespace fennory
