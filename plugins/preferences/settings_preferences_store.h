// SPDX-License-Identifier: MIT
#pragma once

#include "preferences/preferences_store.h"

#include <QSettings>
#include <memory>

namespace fennory {

// Preferences in one QSettings file: INI under the user's config folder on Linux, the native
// user defaults on macOS. Every operation opens its own QSettings object, because a QSettings
// object keeps its first error for its whole life and each write must be judged on its own.
// Writes are durable (synced to disk) and made on a worker thread: the event loop goes on
// serving the clipboard meanwhile.
class SettingsPreferencesStore : public PreferencesStore
{
public:
    // The store of this platform for the running user. PlatformError without a usable home folder.
    static std::shared_ptr<SettingsPreferencesStore> forCurrentUser();

    SettingsPreferencesStore(QString path, QSettings::Format format);

    QString path() const { return m_path; }

    QCoro::Task<> load() override;
    QCoro::Task<std::optional<bool>> readBool(QString key) override;
    QCoro::Task<std::optional<qint64>> readInt(QString key) override;
    QCoro::Task<bool> writeBool(QString key, bool value) override;
    QCoro::Task<bool> writeInt(QString key, qint64 value) override;

private:
    std::unique_ptr<QSettings> open() const;
    std::optional<QString> readText(const QString &key) const;
    QCoro::Task<bool> write(QString key, QVariant value);
    bool writeNow(const QString &key, const QVariant &value) const;
    void moveAsideIfUnreadable();

    QString m_path;
    QSettings::Format m_format;
    bool m_loaded = false;
};

} // namespace fennory
