// SPDX-License-Identifier: MIT
#include "services/settings_table.h"

#include "screens/platform_texts.h"

#include <QtGlobal>

namespace fennory {

const QList<SettingDefinition> &settingsTable()
{
    using Kind = SettingKind;
    using Effect = SettingEffect;
    static const QList<SettingDefinition> table = {
        {preference::copyTries, Kind::integer, preference::copyTriesDefault, 1, {2, 3, 4, 5, 6},
         QStringLiteral("Number of copy-actions (%1)").arg(copyShortcut),
         QStringLiteral("Minimum times you have to copy before we clean formatting."), Effect::none, false},
        {preference::notification, Kind::boolean, preference::notificationDefault, 0, {},
         QStringLiteral("Show notification"), QStringLiteral("Show a notification each time Fennory is activated."),
         Effect::notificationAccess, true},
        {preference::showMainWindow, Kind::boolean, preference::showMainWindowDefault, 0, {},
         QStringLiteral("Show main window on start"), QStringLiteral("Show the main window when the application starts up."),
         Effect::none, true},
        {preference::showTrayMenu, Kind::boolean, preference::showTrayMenuDefault, 0, {},
         QStringLiteral("Show system tray menu"), QStringLiteral("Show or hide the system tray menu."),
         Effect::statusBarIcon, true},
        {preference::autostartRow, Kind::boolean, false, 0, {}, QStringLiteral("Autostart"), autostartDescription,
         Effect::launchAtLogin, false},
        {preference::onlyFormattedCopies, Kind::boolean, false, 0, {}, QStringLiteral("Only formatted copies"),
         QStringLiteral("Leave copies that carry nothing but plain text alone, such as code copied from a terminal."),
         Effect::none, false},
        {preference::neverCleanFrom, Kind::names, QStringList(), 0, {}, QStringLiteral("Never clean copies from"),
         QStringLiteral("Copies from these applications are never cleaned or counted."), Effect::none, false},
        {preference::paused, Kind::boolean, false, 0, {}, QString(), QString(), Effect::none, false},
        {preference::totalChars, Kind::integer, preference::totalCharsDefault, 0, {}, QString(), QString(),
         Effect::none, false},
    };
    return table;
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
