// SPDX-License-Identifier: MIT
#pragma once

#include "cloud_core/cloud_core.h"

#include <QNetworkAccessManager>
#include <memory>

namespace fennory {

// The default cloud application over the services' REST protocols. It keeps this
// installation's identity (the installation id, its refresh token and the current auth token)
// in a file only the user can read, registers the installation once and reuses it across runs,
// refreshes the auth token when less than an hour of it is left, and registers again when the
// service no longer knows the installation. Neither the API key nor a token is ever logged.
class FirebaseCloudCore : public CloudCore, public std::enable_shared_from_this<FirebaseCloudCore>
{
public:
    // The installation file under the program's data folder.
    static QString defaultInstallationFile();

    // An empty installation file stores no installation, for a run without a home folder.
    explicit FirebaseCloudCore(QString installationFile);

    QCoro::Task<> initializeApp(FirebaseOptions options) override;
    std::optional<FirebaseOptions> options() const override;
    QCoro::Task<InstallationAuth> installationAuth(Deadline deadline) override;

    // A fresh installation id as the services expect it: 22 URL-safe base64 characters of 17
    // random bytes whose first four bits are 0111.
    static QString newInstallationId();

private:
    struct Installation
    {
        QString appId;
        QString fid;
        QString refreshToken;
        QString authToken;
        qint64 authTokenExpiresMicros = 0;
    };

    std::optional<Installation> loadInstallation(const QString &appId) const;
    void storeInstallation(const Installation &installation) const;
    QCoro::Task<Installation> registerInstallation(FirebaseOptions options, Deadline deadline);
    // Nothing when the service no longer knows the installation.
    QCoro::Task<std::optional<Installation>> refreshAuthToken(FirebaseOptions options, Installation installation,
                                                              Deadline deadline);

    QString m_installationFile;
    std::optional<FirebaseOptions> m_options;
    QNetworkAccessManager m_network;
};

} // namespace fennory
