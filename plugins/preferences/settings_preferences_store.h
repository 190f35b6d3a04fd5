// SPDX-License-Identifier: MIT
#pragma once

#include "core/bounded_file.h"
#include "preferences/preferences_store.h"

#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QSettings>
#include <QVariant>
#include <memory>
#include <optional>

class QThreadPool;

namespace fennory {

// Preferences in one QSettings file: INI under the user's config folder on Linux, the native
// user defaults on macOS. Every operation opens its own QSettings object, because a QSettings
// object keeps its first error for its whole life and each write must be judged on its own.
//
// Writes are durable (synced to disk) and made one after another by a single worker thread, so
// the event loop goes on serving the clipboard meanwhile and two writes of one key land in the
// order they were made. Until a write is on disk its value is kept here, and reads answer it:
// every read sees the last write. The store's end waits, bounded, for the writes still queued.
//
// The INI file is looked at (one open and fstat) at every read and before every write, and
// parsed only when another file, or a change of it, is found there. A file that is no longer
// fit to parse (too large, not a regular file, not INI) is moved aside, and the values last
// read from the file are put back in a new one: another program swapping a file in never
// costs the user's settings, and never costs a read more than the look.
class SettingsPreferencesStore : public PreferencesStore
{
public:
    // The store of this platform for the running user. PlatformError without a usable home folder.
    static std::shared_ptr<SettingsPreferencesStore> forCurrentUser();

    // `path`: the INI file; for the native format, the application id naming the user defaults.
    SettingsPreferencesStore(QString path, QSettings::Format format);
    ~SettingsPreferencesStore() override;

    QString path() const { return m_path; }
    QSettings::Format format() const { return m_format; }

    QCoro::Task<> load() override;
    QCoro::Task<std::optional<bool>> readBool(QString key) override;
    QCoro::Task<std::optional<qint64>> readInt(QString key) override;
    QCoro::Task<std::optional<QStringList>> readStringList(QString key) override;
    QCoro::Task<bool> writeBool(QString key, bool value) override;
    QCoro::Task<bool> writeInt(QString key, qint64 value) override;
    QCoro::Task<bool> writeStringList(QString key, QStringList value) override;

    // How long the store's end waits for queued writes before it gives them up.
    static constexpr int kQueueDrainMs = 5000;

private:
    // Values written but not yet on disk, each with the number of the write that made it, so the
    // completion of an earlier write does not drop a later value, and a write whose key has been
    // written again meanwhile leaves the disk to the later one. Shared with the writes in
    // flight, which may complete after the store has gone; the writer thread reads it too.
    struct Pending
    {
        QMutex mutex;
        quint64 lastWrite = 0;
        QHash<QString, std::pair<quint64, QVariant>> values;

        bool isLatest(const QString &key, quint64 number);
        QHash<QString, QVariant> latestValues();
    };

    // What the INI file held when it was last parsed, with the writes completed since, and what
    // was found at its path then. Used on the event loop only; shared with the writes and
    // put-backs in flight, which may complete after the store has gone.
    struct Known
    {
        struct Look
        {
            FileState state;
            FileIdentity identity;
            bool operator==(const Look &) const = default;
        };
        QHash<QString, QVariant> values;
        std::optional<Look> lastLook;
        int jobsInFlight = 0; // writes and put-backs queued for the writer and not yet back
        // By key, the latest write queued: the one that answers for the writes it superseded.
        QHash<QString, QFuture<std::optional<bool>>> latestWrites;
    };

    QVariant readValue(const QString &key);
    void refreshKnown();
    QCoro::Task<bool> queueWrite(std::optional<std::pair<QString, QVariant>> value);
    QCoro::Task<bool> write(QString key, QVariant value);

    QString m_path;
    QSettings::Format m_format;
    bool m_loaded = false;
    std::shared_ptr<Pending> m_pending = std::make_shared<Pending>();
    std::shared_ptr<Known> m_known = std::make_shared<Known>();
    QThreadPool *m_writer; // one thread; left running, not waited for, when the disk hangs at the end
};

} // namespace fennory
