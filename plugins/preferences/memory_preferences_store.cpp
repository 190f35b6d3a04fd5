// SPDX-License-Identifier: MIT
#include "memory_preferences_store.h"

namespace fennory {

QCoro::Task<> MemoryPreferencesStore::load()
{
    co_return;
}

QCoro::Task<std::optional<bool>> MemoryPreferencesStore::readBool(QString key)
{
    const QVariant value = m_values.value(key);
    if (value.typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return value.toBool();
}

QCoro::Task<std::optional<qint64>> MemoryPreferencesStore::readInt(QString key)
{
    const QVariant value = m_values.value(key);
    if (value.typeId() != QMetaType::LongLong)
        co_return std::nullopt;
    co_return value.toLongLong();
}

QCoro::Task<bool> MemoryPreferencesStore::writeBool(QString key, bool value)
{
    m_values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemoryPreferencesStore::writeInt(QString key, qint64 value)
{
    m_values.insert(key, QVariant::fromValue(value));
    co_return true;
}

QCoro::Task<std::optional<QStringList>> MemoryPreferencesStore::readStringList(QString key)
{
    const QVariant value = m_values.value(key);
    if (value.typeId() != QMetaType::QStringList)
        co_return std::nullopt;
    co_return value.toStringList();
}

QCoro::Task<bool> MemoryPreferencesStore::writeStringList(QString key, QStringList value)
{
    m_values.insert(key, value);
    co_return true;
}

} // namespace fennory
