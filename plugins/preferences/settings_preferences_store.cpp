// SPDX-License-Identifier: MIT
#include "settings_preferences_store.h"

#include "core/debug_log.h"
#include "ini_shape.h"
#include "strict_values.h"

#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QtConcurrent/QtConcurrentRun>
#include <QFile>

namespace fennory {

SettingsPreferencesStore::SettingsPreferencesStore(QString path, QSettings::Format format)
    : m_path(std::move(path))
    , m_format(format)
{
}

std::unique_ptr<QSettings> SettingsPreferencesStore::open() const
{
    if (m_format == QSettings::NativeFormat)
        return std::make_unique<QSettings>(QStringLiteral("Fennory"), m_path);
    return std::make_unique<QSettings>(m_path, m_format);
}

QCoro::Task<> SettingsPreferencesStore::load()
{
    if (!m_loaded) {
        moveAsideIfUnreadable();
        m_loaded = true;
    }
    co_return;
}

// Five short keys take some hundred bytes. A file far beyond that is not ours to parse: QSettings
// would hold all of it in memory and parse it again for every read.
static constexpr qint64 kLargestSettingsFile = 1024 * 1024;

void SettingsPreferencesStore::moveAsideIfUnreadable()
{
    if (m_format != QSettings::IniFormat)
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    if (file.size() <= kLargestSettingsFile && looksLikeIni(file.read(kLargestSettingsFile + 1)))
        return;
    file.close();
    // Kept, not deleted: the user may want what was in it.
    const QString aside = m_path + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddThhmmssZ"));
    if (QFile::rename(m_path, aside))
        qCWarning(lcPlatform).noquote() << "preferences file could not be parsed; moved it to" << aside
                                        << "and starting with defaults";
    else
        qCWarning(lcPlatform).noquote() << "preferences file could not be parsed and could not be moved aside:"
                                        << m_path;
}

std::optional<QString> SettingsPreferencesStore::readText(const QString &key) const
{
    const QVariant value = open()->value(key);
    if (!value.isValid())
        return std::nullopt;
    // INI values come back as text; native ones as typed values whose text form is the same.
    return value.toString();
}

QCoro::Task<std::optional<bool>> SettingsPreferencesStore::readBool(QString key)
{
    const auto text = readText(key);
    if (!text)
        co_return std::nullopt;
    const auto value = parseStrictBool(*text);
    if (!value)
        qCWarning(lcPlatform).noquote() << "preference" << key << "is not a boolean; using its default";
    co_return value;
}

QCoro::Task<std::optional<qint64>> SettingsPreferencesStore::readInt(QString key)
{
    const auto text = readText(key);
    if (!text)
        co_return std::nullopt;
    const auto value = parseStrictInt(*text);
    if (!value)
        qCWarning(lcPlatform).noquote() << "preference" << key << "is not a 64-bit integer; using its default";
    co_return value;
}

bool SettingsPreferencesStore::writeNow(const QString &key, const QVariant &value) const
{
    const auto settings = open();
    settings->setValue(key, value);
    settings->sync();
    if (settings->status() == QSettings::NoError)
        return true;
    qCWarning(lcPlatform).noquote() << "preference" << key << "could not be written to" << m_path;
    return false;
}

QCoro::Task<bool> SettingsPreferencesStore::write(QString key, QVariant value)
{
    // QSettings serialises writers of one file through its lock file, whichever thread they run on.
    const bool written = co_await QtConcurrent::run([this, key, value] { return writeNow(key, value); });
    co_return written;
}

QCoro::Task<bool> SettingsPreferencesStore::writeBool(QString key, bool value)
{
    const bool written = co_await write(key, value);
    co_return written;
}

QCoro::Task<bool> SettingsPreferencesStore::writeInt(QString key, qint64 value)
{
    const bool written = co_await write(key, QVariant::fromValue(value));
    co_return written;
}

} // namespace fennory
