// SPDX-License-Identifier: MIT
#include "settings_preferences_store.h"

#include "core/debug_log.h"
#include "core/spawn.h"
#include "ini_shape.h"
#include "strict_values.h"

#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QFile>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <functional>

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

// Five short keys take some hundred bytes. A file far beyond that is not ours to parse: QSettings
// would hold all of it in memory and parse it again whenever it changes.
static constexpr qint64 kLargestSettingsFile = 1024 * 1024;

namespace {

// Whether the INI file at a path may be handed to QSettings, and if not, why.
struct Verdict
{
    FileRead read;
    bool fit = true;
    const char *what = nullptr; // for an unfit file: the start of its log line
};

} // namespace

// Absent, refused (QSettings reads such a file as empty and fails to write it) and small INI
// files are fit; anything else would stall or mislead QSettings.
static Verdict judgeSettingsFile(const QString &path)
{
    Verdict verdict{readBoundedFile(path, kLargestSettingsFile)};
    switch (verdict.read.state) {
    case FileState::absent:
    case FileState::unreadable:
        break;
    case FileState::open:
        verdict.fit = looksLikeIni(verdict.read.content);
        verdict.what = "preferences file could not be parsed";
        break;
    case FileState::tooLarge:
        verdict.fit = false;
        verdict.what = "preferences file could not be parsed";
        break;
    case FileState::notRegular:
        verdict.fit = false;
        verdict.what = "preferences path is not a regular file";
        break;
    }
    return verdict;
}

static QString asidePath(const QString &path)
{
    return path + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddThhmmssZ"));
}

// Moves an unfit file aside, kept rather than deleted: the user may want what was in it.
// `then` says what the store does instead. Whether the path is free now.
static bool moveAside(const QString &path, const Verdict &verdict, const char *then)
{
    const QString aside = asidePath(path);
    const QString reason = verdict.read.state == FileState::tooLarge ? QStringLiteral(": ") + verdict.read.problem
                                                                        : QString();
    if (QFile::rename(path, aside)) {
        qCWarning(lcPlatform).noquote() << verdict.what + reason << "; moved it to" << aside << then;
        return true;
    }
    qCWarning(lcPlatform).noquote() << verdict.what + reason << "and could not be moved aside:" << path;
    return false;
}

QCoro::Task<> SettingsPreferencesStore::load()
{
    if (!m_loaded && m_format == QSettings::IniFormat) {
        // Only a regular file is ever opened by QSettings: opening a FIFO blocks until someone
        // writes to it, and a folder or a socket in its place would make every write fail.
        if (const Verdict verdict = judgeSettingsFile(m_path); !verdict.fit)
            moveAside(m_path, verdict, "and starting with defaults");
    }
    m_loaded = true;
    co_return;
}

bool SettingsPreferencesStore::Pending::isLatest(const QString &key, quint64 number)
{
    const QMutexLocker lock(&mutex);
    const auto entry = values.constFind(key);
    return entry != values.cend() && entry->first == number;
}

QHash<QString, QVariant> SettingsPreferencesStore::Pending::latestValues()
{
    const QMutexLocker lock(&mutex);
    QHash<QString, QVariant> latest;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        latest.insert(it.key(), it->second);
    return latest;
}

// Every key of the file QSettings finds at `path`, with its value.
static QHash<QString, QVariant> parsedValues(const QString &path, QSettings::Format format)
{
    const auto settings = openSettings(path, format);
    QHash<QString, QVariant> values;
    for (const QString &key : settings->allKeys())
        values.insert(key, settings->value(key));
    return values;
}

void SettingsPreferencesStore::refreshKnown()
{
    // A write job may be between moving an unfit file aside and putting the values back: what
    // is known stays until the file has settled. Nothing is known before the first look.
    if (m_known->jobsInFlight > 0 && m_known->lastLook)
        return;
    const FileRead look = lookAtFile(m_path, kLargestSettingsFile);
    const Known::Look seen{look.state, look.identity};
    if (m_known->lastLook == seen)
        return;
    if (look.state == FileState::absent || look.state == FileState::unreadable) {
        m_known->values.clear();
        m_known->lastLook = seen;
        return;
    }
    const Verdict verdict = judgeSettingsFile(m_path);
    if (verdict.fit) {
        if (verdict.read.state != FileState::open)
            return; // changed again since the look: the next read looks anew
        QHash<QString, QVariant> parsed = parsedValues(m_path, m_format);
        // QSettings opens the path by name: what it parsed counts only if the file checked is
        // still the one there.
        const FileRead after = lookAtFile(m_path, kLargestSettingsFile);
        if (after.state == FileState::open && after.identity == verdict.read.identity) {
            m_known->values = std::move(parsed);
            m_known->lastLook = Known::Look{FileState::open, after.identity};
        }
        return;
    }
    // Remembered, so that a file that cannot be moved is handled once, not at every read; the
    // file put back in its place is another one.
    m_known->lastLook = seen;
    spawn(queueWrite(std::nullopt), "putting back the preferences");
}

QVariant SettingsPreferencesStore::readValue(const QString &key)
{
    {
        const QMutexLocker lock(&m_pending->mutex);
        const auto pending = m_pending->values.constFind(key);
        if (pending != m_pending->values.cend())
            return pending->second;
    }
    if (m_format != QSettings::IniFormat)
        return openSettings(m_path, m_format)->value(key);
    refreshKnown();
    return m_known->values.value(key);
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

// The values to write besides a write's own when the file at `path` is unfit: it is moved aside,
// and what was last read from it goes back to disk with every value still on its way there.
static QHash<QString, QVariant> valuesToPutBack(const QString &path, const QHash<QString, QVariant> &known,
                                                const std::function<QHash<QString, QVariant>()> &pendingValues,
                                                bool &pathFree)
{
    const Verdict verdict = judgeSettingsFile(path);
    pathFree = true;
    if (verdict.fit)
        return {};
    pathFree = moveAside(path, verdict, "and put back the values last read");
    QHash<QString, QVariant> values = known;
    values.insert(pendingValues());
    return values;
}

// Runs on the writer thread; touches nothing of the store, which may be ending.
static bool writeDurably(const QString &path, QSettings::Format format, const QHash<QString, QVariant> &values)
{
    const auto settings = openSettings(path, format);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings->setValue(it.key(), it.value());
    settings->sync();
    if (settings->status() == QSettings::NoError)
        return true;
    QStringList keys = values.keys();
    keys.sort();
    qCWarning(lcPlatform).noquote() << "preference" << keys.join(QStringLiteral(", ")) << "could not be written to"
                                    << path;
    return false;
}

// Queues `value` (none: only a look at the file, putting back what it held if it is unfit) for the
// writer thread; true once it is on disk. A write that a later write of the same key supersedes
// leaves the disk to that one and answers as it does.
QCoro::Task<bool> SettingsPreferencesStore::queueWrite(std::optional<std::pair<QString, QVariant>> value)
{
    const std::shared_ptr<Pending> pending = m_pending;
    const std::shared_ptr<Known> known = m_known;
    quint64 number = 0;
    if (value) {
        const QMutexLocker lock(&pending->mutex);
        number = ++pending->lastWrite;
        pending->values.insert(value->first, {number, value->second});
    }
    ++known->jobsInFlight;
    const auto job = [pending, number, path = m_path, format = m_format, lastRead = known->values, value] {
        // A later write of the key is queued: it puts the last value on disk, and a burst of
        // writes (a total counted up quickly) costs one durable write, not one each.
        if (value && !pending->isLatest(value->first, number))
            return std::optional<bool>();
        QHash<QString, QVariant> values;
        if (format == QSettings::IniFormat) {
            bool pathFree = true;
            values = valuesToPutBack(path, lastRead, [&pending] { return pending->latestValues(); }, pathFree);
            // QSettings would parse what could not be moved, or write into it.
            if (!pathFree)
                return std::optional(false);
        }
        if (value)
            values.insert(value->first, value->second);
        return std::optional(values.isEmpty() || writeDurably(path, format, values));
    };
    QFuture<std::optional<bool>> writing = QtConcurrent::run(m_writer, job);
    if (value)
        known->latestWrites.insert(value->first, writing);
    std::optional<bool> outcome = co_await writing;
    // From here on only `pending` and `known` are used: the store may have gone while the write ran.
    --known->jobsInFlight;
    // The later write runs after this one on the one writer thread; it may be superseded in turn.
    while (!outcome) {
        QFuture<std::optional<bool>> later = known->latestWrites.value(value->first);
        outcome = co_await later;
    }
    const bool written = *outcome;
    if (!value)
        co_return written;
    const QMutexLocker lock(&pending->mutex);
    const auto entry = pending->values.constFind(value->first);
    if (entry != pending->values.cend() && entry->first == number) {
        pending->values.erase(entry);
        // The disk holds it now: it is among the values a put-back restores.
        if (written)
            known->values.insert(value->first, value->second);
    }
    co_return written;
}

QCoro::Task<bool> SettingsPreferencesStore::write(QString key, QVariant value)
{
    const bool written = co_await queueWrite(std::pair{std::move(key), std::move(value)});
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
