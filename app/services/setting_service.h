// SPDX-License-Identifier: MIT
#pragma once

#include "preferences/preferences_store.h"

#include <QCoro/QCoroTask>

namespace fennory {

// Every preference the program keeps, with its default. Nothing else is ever stored.
namespace preference {
inline const QString showMainWindow = QStringLiteral("show_main_window");
inline const QString showTrayMenu = QStringLiteral("show_tray_menu");
inline const QString notification = QStringLiteral("notification");
inline const QString copyTries = QStringLiteral("copy_tries");
inline const QString totalChars = QStringLiteral("total_chars");

inline constexpr bool showMainWindowDefault = true;
inline constexpr bool showTrayMenuDefault = true;
inline constexpr bool notificationDefault = false;
inline constexpr qint64 copyTriesDefault = 2;
inline constexpr qint64 totalCharsDefault = 0;
} // namespace preference

// The process-wide preferences store, loaded by the first request.
QCoro::Task<PreferencesStore *> obtainPreferences();

// Settings are read fresh at every call and written at once; nothing is cached here.
QCoro::Task<bool> settingShowMainWindow();
QCoro::Task<bool> settingSetShowMainWindow(bool value);
QCoro::Task<bool> settingShowTrayMenu();
QCoro::Task<bool> settingSetSTrayMenu(bool value);
QCoro::Task<bool> settingNotification();
QCoro::Task<bool> settingSetNotification(bool value);
QCoro::Task<qint64> settingCopyTries();
QCoro::Task<qint64> settingSetsettingCopyTries(qint64 value);
QCoro::Task<bool> settingAutostartOnBoot();
QCoro::Task<bool> settingSetAutostartOnBoot(bool value);
QCoro::Task<qint64> getTotalChars();

} // namespace fennory
