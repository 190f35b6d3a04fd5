// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace fennory {

// What a setting holds.
enum class SettingKind { boolean, integer, names };

// What follows a change made on the Settings page, besides storing it.
enum class SettingEffect {
    none, // read afresh where it is used (the next copy, the next start)
    notificationAccess, // asks for, or withdraws, the permission to notify
    statusBarIcon, // once stored, creates or removes the status-bar icon
    launchAtLogin, // not stored: registers or unregisters the start at login
};

// One setting: everything the settings service and the Settings page know of it.
struct SettingDefinition
{
    QString key; // the preference key; empty for the start at login, which the system keeps
    SettingKind kind;
    QVariant fallback; // the value when none is stored
    qint64 lowest = 0; // integers: a stored value below it cannot be meant and reads as absent
    QList<qint64> offered; // integers: the values the page offers, in order
    // The row's texts as written, to be translated where they are shown; no label: the setting
    // has no row on the page. A label's %1 is the platform's copy shortcut.
    const char *label = nullptr;
    const char *description = nullptr; // none: the platform's own (the start at login's)
    SettingEffect effect = SettingEffect::none;
    bool shownWhenUnread = false; // a switch's state when its value cannot be read
};

namespace preference {
inline const QString showMainWindow = QStringLiteral("show_main_window");
inline const QString showTrayMenu = QStringLiteral("show_tray_menu");
inline const QString notification = QStringLiteral("notification");
inline const QString copyTries = QStringLiteral("copy_tries");
inline const QString totalChars = QStringLiteral("total_chars");
inline const QString paused = QStringLiteral("paused");
inline const QString onlyFormattedCopies = QStringLiteral("only_formatted_copies");
inline const QString neverCleanFrom = QStringLiteral("never_clean_from");
// The row of the start at login, which has no preference key.
inline const QString autostartRow = QString();

inline constexpr bool showMainWindowDefault = true;
inline constexpr bool showTrayMenuDefault = true;
inline constexpr bool notificationDefault = false;
inline constexpr qint64 copyTriesDefault = 2;
inline constexpr qint64 totalCharsDefault = 0;
} // namespace preference

// Every setting, in the order of the Settings page's rows. Nothing else is ever stored.
const QList<SettingDefinition> &settingsTable();

// A row's label and description in the user's language.
QString settingLabel(const SettingDefinition &setting);
QString settingDescription(const SettingDefinition &setting);

// The definition of `key`; the key must be one of the table's.
const SettingDefinition &settingDefinition(const QString &key);

} // namespace fennory
