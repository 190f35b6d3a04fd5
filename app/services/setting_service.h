// SPDX-License-Identifier: MIT
#pragma once

#include "preferences/preferences_store.h"
#include "services/settings_table.h"

#include <QCoro/QCoroTask>

namespace fennory {


// The process-wide preferences store, loaded by the first request.
QCoro::Task<PreferencesStore *> obtainPreferences();

// Settings are read fresh at every call and written at once; nothing is cached here. A value
// that is absent or cannot be meant reads as the setting's fallback in the settings table.
QCoro::Task<bool> settingBool(QString key);
QCoro::Task<bool> settingSetBool(QString key, bool value);
QCoro::Task<qint64> settingInt(QString key);
QCoro::Task<bool> settingSetInt(QString key, qint64 value);
QCoro::Task<QStringList> settingNames(QString key);
QCoro::Task<bool> settingSetNames(QString key, QStringList value);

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
// While paused, copies are neither cleaned nor counted.
QCoro::Task<bool> settingPaused();
QCoro::Task<bool> settingSetPaused(bool value);
// When on, a copy that carries nothing but plain text is left alone.
QCoro::Task<bool> settingOnlyFormattedCopies();
// The applications whose copies are never cleaned, by the names they are identified by.
QCoro::Task<QStringList> settingNeverCleanFrom();

} // namespace fennory
