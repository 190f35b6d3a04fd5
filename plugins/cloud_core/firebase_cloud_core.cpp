// SPDX-License-Identifier: MIT
#include "firebase_cloud_core.h"

#include "cloud_files.h"
#include "core/bounded_file.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "core/platform_error.h"
#include "endpoints.h"
#include "http_exchange.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace fennory {

// An id, two tokens and a time take a few kilobytes; a larger file is not ours.
static constexpr qint64 kLargestInstallationFile = 64 * 1024;
// A token with less than this left is renewed before use.
static constexpr qint64 kRenewWithinMicros = 3600LL * 1000 * 1000;

QString FirebaseCloudCore::defaultInstallationFile()
{
    return appDataFolder() + QStringLiteral("/installation.json");
}

FirebaseCloudCore::FirebaseCloudCore(QString installationFile)
    : m_installationFile(std::move(installationFile))
{
}

QCoro::Task<> FirebaseCloudCore::initializeApp(FirebaseOptions options)
{
    if (const std::optional<QString> problem = optionsProblem(options))
        throw PlatformError(QStringLiteral("cloud initialise"), *problem);
    m_options = options;
    co_return;
}

std::optional<FirebaseOptions> FirebaseCloudCore::options() const
{
    return m_options;
}

QString FirebaseCloudCore::newInstallationId()
{
    QByteArray bytes(17, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    bytes[0] = static_cast<char>(0x70 | (bytes[0] & 0x0F));
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).left(22));
}

QCoro::Task<InstallationAuth> FirebaseCloudCore::installationAuth(Deadline deadline)
{
    // The exchange outlives its waits even when the registry lets the client go meanwhile.
    const std::shared_ptr<FirebaseCloudCore> keepAlive = weak_from_this().lock();
    if (!m_options || !m_options->isConfigured())
        throw PlatformError(QStringLiteral("installation"), QStringLiteral("no cloud project is configured"));
    const FirebaseOptions options = *m_options;
    std::optional<Installation> installation = loadInstallation(options.appId);
    if (installation && installation->authTokenExpiresMicros - clock().nowMicroseconds() < kRenewWithinMicros)
        installation = co_await refreshAuthToken(options, *installation, deadline);
    if (!installation)
        installation = co_await registerInstallation(options, deadline);
    co_return InstallationAuth{installation->fid, installation->authToken};
}

std::optional<FirebaseCloudCore::Installation> FirebaseCloudCore::loadInstallation(const QString &appId) const
{
    if (m_installationFile.isEmpty())
        return std::nullopt;
    const FileRead read = readBoundedFile(m_installationFile, kLargestInstallationFile);
    if (read.state != FileState::open) {
        if (read.state != FileState::absent)
            qCWarning(lcPlatform).noquote() << read.problem + QStringLiteral("; registering a new installation");
        return std::nullopt;
    }
    const QJsonObject stored = QJsonDocument::fromJson(read.content).object();
    Installation installation{stored.value(QLatin1String("appId")).toString(),
                              stored.value(QLatin1String("fid")).toString(),
                              stored.value(QLatin1String("refreshToken")).toString(),
                              stored.value(QLatin1String("authToken")).toString(),
                              stored.value(QLatin1String("authTokenExpiresMicros")).toInteger()};
    // An installation belongs to one app: another project's would be refused anyway.
    if (installation.appId != appId || installation.fid.isEmpty() || installation.refreshToken.isEmpty()
        || installation.authToken.isEmpty()) {
        if (!stored.isEmpty())
            qCInfo(lcPlatform) << "the stored installation does not fit this app; registering a new one";
        return std::nullopt;
    }
    return installation;
}

void FirebaseCloudCore::storeInstallation(const Installation &installation) const
{
    const QJsonObject stored{{QLatin1String("appId"), installation.appId},
                             {QLatin1String("fid"), installation.fid},
                             {QLatin1String("refreshToken"), installation.refreshToken},
                             {QLatin1String("authToken"), installation.authToken},
                             {QLatin1String("authTokenExpiresMicros"), installation.authTokenExpiresMicros}};
    if (!m_installationFile.isEmpty())
        writeFileAtomically(m_installationFile, QJsonDocument(stored).toJson(), FileAccess::UserOnly,
                            QStringLiteral("installation store"));
}

static QNetworkRequest installationRequest(const FirebaseOptions &options, const QString &path)
{
    QNetworkRequest request(serviceUrl(CloudService::Installations,
                                       QStringLiteral("/projects/") + options.projectId + path));
    request.setRawHeader(QByteArrayLiteral("x-goog-api-key"), options.apiKey.toUtf8());
    return request;
}

// An auth token object of the service, {"token": ..., "expiresIn": "604800s"}, as the token and
// the time it expires.
static std::pair<QString, qint64> readAuthToken(const QJsonObject &object, const QString &call)
{
    const QString token = object.value(QLatin1String("token")).toString();
    static const QRegularExpression seconds(QStringLiteral("^([0-9]{1,12})(\\.[0-9]+)?s$"));
    const QRegularExpressionMatch lifetime = seconds.match(object.value(QLatin1String("expiresIn")).toString());
    if (token.isEmpty() || !lifetime.hasMatch())
        throw PlatformError(call, QStringLiteral("the answer has no usable auth token"));
    return {token, clock().nowMicroseconds() + lifetime.captured(1).toLongLong() * 1000 * 1000};
}

static QJsonObject jsonAnswerOrThrow(const HttpAnswer &answer, const QString &call)
{
    if (answer.status / 100 != 2)
        throw PlatformError(call, QStringLiteral("HTTP %1").arg(answer.status));
    const QJsonDocument document = QJsonDocument::fromJson(answer.body);
    if (!isJsonAnswer(answer) || !document.isObject())
        throw PlatformError(call, QStringLiteral("the answer is not a JSON object"));
    return document.object();
}

QCoro::Task<FirebaseCloudCore::Installation> FirebaseCloudCore::registerInstallation(FirebaseOptions options,
                                                                                    Deadline deadline)
{
    const QString call = QStringLiteral("installation registration");
    const QString fid = newInstallationId();
    const QJsonObject body{{QLatin1String("fid"), fid},
                           {QLatin1String("authVersion"), QLatin1String("FIS_v2")},
                           {QLatin1String("appId"), options.appId},
                           {QLatin1String("sdkVersion"), clientSdkVersion()}};
    const HttpAnswer answer = co_await postJson(m_network, installationRequest(options, QStringLiteral("/installations")),
                                                QJsonDocument(body).toJson(QJsonDocument::Compact), deadline, call);
    const QJsonObject created = jsonAnswerOrThrow(answer, call);
    const auto [token, expires] = readAuthToken(created.value(QLatin1String("authToken")).toObject(), call);
    Installation installation{options.appId, created.value(QLatin1String("fid")).toString(fid),
                              created.value(QLatin1String("refreshToken")).toString(), token, expires};
    if (installation.refreshToken.isEmpty())
        throw PlatformError(call, QStringLiteral("the answer has no refresh token"));
    storeInstallation(installation);
    qCInfo(lcPlatform) << "registered a new cloud installation";
    co_return Installation(installation);
}

QCoro::Task<std::optional<FirebaseCloudCore::Installation>>
FirebaseCloudCore::refreshAuthToken(FirebaseOptions options, Installation installation, Deadline deadline)
{
    const QString call = QStringLiteral("installation token refresh");
    QNetworkRequest request = installationRequest(options, QStringLiteral("/installations/") + installation.fid
                                                               + QStringLiteral("/authTokens:generate"));
    request.setRawHeader(QByteArrayLiteral("Authorization"), "FIS_v2 " + installation.refreshToken.toUtf8());
    const QJsonObject body{{QLatin1String("installation"),
                            QJsonObject{{QLatin1String("sdkVersion"), clientSdkVersion()},
                                        {QLatin1String("appId"), options.appId}}}};
    const HttpAnswer answer = co_await postJson(m_network, request, QJsonDocument(body).toJson(QJsonDocument::Compact),
                                                deadline, call);
    // The service forgot the installation, or no longer accepts its refresh token.
    if (answer.status == 401 || answer.status == 404) {
        qCInfo(lcPlatform) << "the cloud installation is no longer known (HTTP" << answer.status << ")";
        co_return std::nullopt;
    }
    std::tie(installation.authToken, installation.authTokenExpiresMicros) = readAuthToken(jsonAnswerOrThrow(answer, call), call);
    storeInstallation(installation);
    co_return std::optional<Installation>(installation);
}

} // namespace fennory
