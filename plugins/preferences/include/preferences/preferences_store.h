// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

namespace fennory {

// The key-value store behind the user's settings. Reads answer absent for a key never written
// or holding a value that is not of the asked type. A write's answer is true once the value is
// durable, false when the disk refused it. A read made after a write answers that write's value.
class PreferencesStore
{
public:
    virtual ~PreferencesStore() = default;

    // Loads the stored values; the first call does the work, later calls complete at once.
    virtual QCoro::Task<> load() = 0;

    virtual QCoro::Task<std::optional<bool>> readBool(QString key) = 0;
    virtual QCoro::Task<std::optional<qint64>> readInt(QString key) = 0;
    virtual QCoro::Task<std::optional<QStringList>> readStringList(QString key) = 0;
    virtual QCoro::Task<bool> writeBool(QString key, bool value) = 0;
    virtual QCoro::Task<bool> writeInt(QString key, qint64 value) = 0;
    virtual QCoro::Task<bool> writeStringList(QString key, QStringList value) = 0;
};

} // namespace fennory
