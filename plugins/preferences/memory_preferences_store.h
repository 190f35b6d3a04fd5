// SPDX-License-Identifier: MIT
#pragma once

#include "preferences/preferences_store.h"

#include <QHash>
#include <QVariant>

namespace fennory {

// Preferences held for one run only, for a user without a usable home folder: the defaults
// apply at start and every change lasts until the program ends.
class MemoryPreferencesStore : public PreferencesStore
{
public:
    QCoro::Task<> load() override;
    QCoro::Task<std::optional<bool>> readBool(QString key) override;
    QCoro::Task<std::optional<qint64>> readInt(QString key) override;
    QCoro::Task<bool> writeBool(QString key, bool value) override;
    QCoro::Task<bool> writeInt(QString key, qint64 value) override;
    QCoro::Task<std::optional<QStringList>> readStringList(QString key) override;
    QCoro::Task<bool> writeStringList(QString key, QStringList value) override;

private:
    QHash<QString, QVariant> m_values;
};

} // namespace fennory
