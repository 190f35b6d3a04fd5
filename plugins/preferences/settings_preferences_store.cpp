// SPDX-License-Identifier: MIT
#include "settings_preferences_store.h"

#include "core/debug_log.h"
#include "ini_shape.h"
#include "strict_values.h"

#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace fennory {

SettingsPreferencesStore::SettingsPreferencesStore(QString path, QSettings::Format format)
    : m_path(std::move(path))
    , m_format(format)
    , m_writer(new QThreadPool)
{
    // One thread takes the queued writes in the order they were made.
    m_writer->setMaxThreadCount(1);
    m_writer->setExpiryTimeout(-1);
}

SettingsPreferencesStore::~SettingsPreferencesStore()
{
    if (m_writer->waitForDone(kQueueDrainMs)) {
        delete m_writer;
        return;
    }
    // A disk that does not answer must not hold the program's end for good. The pool is left
    // behind: destroying it would wait for the hung write after all.
    qCWarning(lcPlatform).noquote() << "preferences writes did not finish within" << kQueueDrainMs
                                    << "ms; ending without them";
}

static std::unique_ptr<QSettings> openSettings(const QString &path, QSettings::Format format)
{
    if (format == QSettings::NativeFormat) {
        // `path` is an application id. Qt names the user defaults domain by the organization,
        // read as an Internet domain and reversed, then the application: "fennory.org" and
        // "Fennory" give the domain org.fennory.Fennory.
        QStringList domain = path.split(u'.');
        const QString application = domain.takeLast();
        std::reverse(domain.begin(), domain.end());
        return std::make_unique<QSettings>(domain.join(u'.'), application);
    }
    return std::make_unique<QSettings>(path, format);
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

static QString asidePath(const QString &path)
{
    return path + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddThhmmssZ"));
}

void SettingsPreferencesStore::moveAsideIfUnreadable()
{
    if (m_format != QSettings::IniFormat)
        return;
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink())
        return;
    // Only a regular file is ever opened: opening a FIFO blocks until someone writes to it, and
    // a folder or a socket in its place would make every write fail.
    const bool regular = info.isFile();
    if (regular) {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        if (file.size() <= kLargestSettingsFile && looksLikeIni(file.read(kLargestSettingsFile + 1)))
            return;
    }
    // Kept, not deleted: the user may want what was in it.
    const QString aside = asidePath(m_path);
    const char *what = regular ? "preferences file could not be parsed" : "preferences path is not a regular file";
    if (QFile::rename(m_path, aside))
        qCWarning(lcPlatform).noquote() << what << "; moved it to" << aside << "and starting with defaults";
    else
        qCWarning(lcPlatform).noquote() << what << "and could not be moved aside:" << m_path;
}

bool SettingsPreferencesStore::Pending::isLatest(const QString &key, quint64 number)
{
    const QMutexLocker lock(&mutex);
    const auto entry = values.constFind(key);
    return entry != values.cend() && entry->first == number;
}

QVariant SettingsPreferencesStore::readValue(const QString &key) const
{
    {
        const QMutexLocker lock(&m_pending->mutex);
        const auto pending = m_pending->values.constFind(key);
        if (pending != m_pending->values.cend())
            return pending->second;
    }
    return openSettings(m_path, m_format)->value(key);
}

// INI values come back as text, native ones as typed values whose text form is the same; a
// value written but not yet on disk is typed too. A list has no text form.
static std::optional<QString> asText(const QVariant &value)
{
    if (!value.isValid() || value.typeId() == QMetaType::QStringList)
        return std::nullopt;
    return value.toString();
}

QCoro::Task<std::optional<bool>> SettingsPreferencesStore::readBool(QString key)
{
    const QVariant stored = readValue(key);
    if (!stored.isValid())
        co_return std::nullopt;
    const std::optional<QString> text = asText(stored);
    const auto value = text ? parseStrictBool(*text) : std::nullopt;
    if (!value)
        qCWarning(lcPlatform).noquote() << "preference" << key << "is not a boolean; using its default";
    co_return value;
}

QCoro::Task<std::optional<qint64>> SettingsPreferencesStore::readInt(QString key)
{
    const QVariant stored = readValue(key);
    if (!stored.isValid())
        co_return std::nullopt;
    const std::optional<QString> text = asText(stored);
    const auto value = text ? parseStrictInt(*text) : std::nullopt;
    if (!value)
        qCWarning(lcPlatform).noquote() << "preference" << key << "is not a 64-bit integer; using its default";
    co_return value;
}

QCoro::Task<std::optional<QStringList>> SettingsPreferencesStore::readStringList(QString key)
{
    const QVariant stored = readValue(key);
    // INI gives one entry back as plain text, several as a list.
    if (stored.typeId() == QMetaType::QStringList)
        co_return stored.toStringList();
    if (stored.typeId() == QMetaType::QString)
        co_return QStringList{stored.toString()};
    if (stored.isValid())
        qCWarning(lcPlatform).noquote() << "preference" << key << "is not a list of names; using its default";
    co_return std::nullopt;
}

// Runs on the writer thread; touches nothing of the store, which may be ending.
static bool writeDurably(const QString &path, QSettings::Format format, const QString &key, const QVariant &value)
{
    const auto settings = openSettings(path, format);
    settings->setValue(key, value);
    settings->sync();
    if (settings->status() == QSettings::NoError)
        return true;
    qCWarning(lcPlatform).noquote() << "preference" << key << "could not be written to" << path;
    return false;
}

QCoro::Task<bool> SettingsPreferencesStore::write(QString key, QVariant value)
{
    const std::shared_ptr<Pending> pending = m_pending;
    quint64 number = 0;
    {
        const QMutexLocker lock(&pending->mutex);
        number = ++pending->lastWrite;
        pending->values.insert(key, {number, value});
    }
    const auto job = [pending, number, path = m_path, format = m_format, key, value] {
        // A later write of the key is queued: it puts the last value on disk, and a burst of
        // writes (a total counted up quickly) costs one durable write, not one each.
        if (!pending->isLatest(key, number))
            return true;
        return writeDurably(path, format, key, value);
    };
    const bool written = co_await QtConcurrent::run(m_writer, job);
    // From here on only `pending` is used: the store may have gone while the write ran.
    const QMutexLocker lock(&pending->mutex);
    const auto entry = pending->values.constFind(key);
    if (entry != pending->values.cend() && entry->first == number)
        pending->values.erase(entry);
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

QCoro::Task<bool> SettingsPreferencesStore::writeStringList(QString key, QStringList value)
{
    const bool written = co_await write(key, value);
    co_return written;
}

} // namespace fennory
