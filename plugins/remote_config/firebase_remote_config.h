// SPDX-License-Identifier: MIT
#pragma once

#include "remote_config/remote_config.h"

#include <QMap>
#include <QNetworkAccessManager>
#include <memory>

namespace fennory {

// Remote configuration over the service's REST fetch, for the project of the registered
// CloudCore. Fetched and active values, the ETag and the time of the last successful fetch
// live in one JSON file, replaced atomically on every change and loaded when the client is
// made. A build without a cloud project fetches nothing and succeeds at once.
class FirebaseRemoteConfig : public RemoteConfig, public std::enable_shared_from_this<FirebaseRemoteConfig>
{
public:
    // The file under the program's data folder.
    static QString defaultStoreFile();

    // An empty store file keeps the values for this run only, for a run without a home folder.
    explicit FirebaseRemoteConfig(QString storeFile);

    QCoro::Task<> setConfigSettings(RemoteConfigSettings settings) override;
    QCoro::Task<> setDefaults(QVariantMap defaults) override;
    QCoro::Task<bool> activate() override;
    QCoro::Task<> ensureInitialized() override;
    QCoro::Task<> fetch() override;
    qint64 getInt(const QString &key) const override;
    QString getString(const QString &key) const override;

private:
    struct Held
    {
        QMap<QString, QString> fetched;
        QMap<QString, QString> active;
        bool fetchedSinceActivate = false;
        QByteArray etag;
        QString templateVersion;
        qint64 lastFetchMicros = 0; // 0: never
    };

    void load();
    // Writes `held` and only then makes it the state, so a failed write changes nothing.
    void keep(const Held &held);
    QString activeText(const QString &key) const;

    QString m_storeFile;
    RemoteConfigSettings m_settings;
    QMap<QString, QString> m_defaults;
    Held m_held;
    QNetworkAccessManager m_network;
};

} // namespace fennory
