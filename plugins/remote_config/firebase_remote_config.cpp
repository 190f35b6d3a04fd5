// SPDX-License-Identifier: MIT
#include "firebase_remote_config.h"

#include "cloud_core/cloud_core.h"
#include "cloud_files.h"
#include "core/bounded_file.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "core/platform_error.h"
#include "core/plugin_registry.h"
#include "endpoints.h"
#include "fetch_answer.h"
#include "http_exchange.h"
#include "strict_values.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUrlQuery>

namespace fennory {

static const QString kCall = QStringLiteral("remote config fetch");
// The first wait before asking again after an overloaded answer; it doubles each time.
static constexpr std::chrono::milliseconds kFirstBackOff{500};

QString FirebaseRemoteConfig::defaultStoreFile()
{
    return appDataFolder() + QStringLiteral("/remote_config.json");
}

FirebaseRemoteConfig::FirebaseRemoteConfig(QString storeFile)
    : m_storeFile(std::move(storeFile))
{
    load();
}

static QJsonObject toJson(const QMap<QString, QString> &values)
{
    QJsonObject object;
    for (auto it = values.begin(); it != values.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// Two keys with their fetched and active values take a few hundred bytes; a larger file is not
// ours, and reading it would cost its size in memory.
static constexpr qint64 kLargestStoreFile = 1024 * 1024;

void FirebaseRemoteConfig::load()
{
    if (m_storeFile.isEmpty())
        return;
    const FileRead read = readBoundedFile(m_storeFile, kLargestStoreFile);
    if (read.state != FileState::open) {
        if (read.state != FileState::absent)
            qCWarning(lcPlatform).noquote() << read.problem + QStringLiteral("; ignoring the remote configuration in it");
        return;
    }
    const QJsonObject stored = QJsonDocument::fromJson(read.content).object();
    const auto fetched = stringsOf(stored.value(QLatin1String("fetched")).toObject());
    const auto active = stringsOf(stored.value(QLatin1String("active")).toObject());
    if (stored.isEmpty() || !fetched || !active) {
        qCWarning(lcPlatform).noquote() << "ignoring unreadable remote configuration in" << m_storeFile;
        return;
    }
    m_held.fetched = *fetched;
    m_held.active = *active;
    m_held.fetchedSinceActivate = stored.value(QLatin1String("fetchedSinceActivate")).toBool();
    m_held.etag = stored.value(QLatin1String("etag")).toString().toUtf8();
    m_held.templateVersion = stored.value(QLatin1String("templateVersion")).toString();
    m_held.lastFetchMicros = stored.value(QLatin1String("lastFetchMicros")).toInteger();
}

void FirebaseRemoteConfig::keep(const Held &held)
{
    const QJsonObject stored{{QLatin1String("fetched"), toJson(held.fetched)},
                             {QLatin1String("active"), toJson(held.active)},
                             {QLatin1String("fetchedSinceActivate"), held.fetchedSinceActivate},
                             {QLatin1String("etag"), QString::fromUtf8(held.etag)},
                             {QLatin1String("templateVersion"), held.templateVersion},
                             {QLatin1String("lastFetchMicros"), held.lastFetchMicros}};
    if (!m_storeFile.isEmpty())
        writeFileAtomically(m_storeFile, QJsonDocument(stored).toJson(), FileAccess::Default,
                            QStringLiteral("remote config store"));
    m_held = held;
}

QCoro::Task<> FirebaseRemoteConfig::setConfigSettings(RemoteConfigSettings settings)
{
    if (settings.fetchTimeout.count() <= 0 || settings.minimumFetchInterval.count() < 0)
        throw PlatformError(QStringLiteral("remote config settings"), QStringLiteral("out of range"));
    m_settings = settings;
    co_return;
}

QCoro::Task<> FirebaseRemoteConfig::setDefaults(QVariantMap defaults)
{
    m_defaults.clear();
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_defaults.insert(it.key(), it.value().toString());
    co_return;
}

QCoro::Task<bool> FirebaseRemoteConfig::activate()
{
    if (!m_held.fetchedSinceActivate)
        co_return false;
    Held next = m_held;
    next.active = next.fetched;
    next.fetchedSinceActivate = false;
    keep(next);
    co_return true;
}

QCoro::Task<> FirebaseRemoteConfig::ensureInitialized()
{
    // The held values were loaded when the client was made.
    co_return;
}

static bool isWorthRetrying(int status)
{
    return status == 429 || status == 500 || status == 503 || status == 504;
}

// The fetch request, asked again with a doubling pause while the service is overloaded and
// the deadline leaves room for another try.
static QCoro::Task<HttpAnswer> postWithBackOff(QNetworkAccessManager &network, QNetworkRequest request,
                                               QByteArray body, Deadline deadline)
{
    std::chrono::milliseconds pause = kFirstBackOff;
    for (;;) {
        HttpAnswer answer = co_await postJson(network, request, body, deadline, kCall);
        if (!isWorthRetrying(answer.status))
            co_return answer;
        if (deadline.remaining() <= pause)
            throw PlatformError(kCall, QStringLiteral("HTTP %1 until the time-out").arg(answer.status));
        co_await pauseFor(pause);
        pause *= 2;
    }
}

QCoro::Task<> FirebaseRemoteConfig::fetch()
{
    // A fetch outlives its waits even when the registry lets the client go meanwhile.
    const std::shared_ptr<FirebaseRemoteConfig> keepAlive = weak_from_this().lock();
    CloudCore &cloud = platform<CloudCore>();
    const std::optional<FirebaseOptions> options = cloud.options();
    if (!options)
        throw PlatformError(kCall, QStringLiteral("the cloud project is not initialised"));
    // A build without a cloud project works offline: there is nothing to fetch.
    if (!options->isConfigured())
        co_return;
    const qint64 intervalMicros = qint64(m_settings.minimumFetchInterval.count()) * 1000 * 1000;
    if (m_held.lastFetchMicros != 0 && clock().nowMicroseconds() - m_held.lastFetchMicros < intervalMicros)
        co_return;

    const Deadline deadline = Deadline::after(m_settings.fetchTimeout);
    const InstallationAuth installation = co_await cloud.installationAuth(deadline);
    QUrl url = serviceUrl(CloudService::RemoteConfig,
                          QStringLiteral("/projects/") + options->projectId + QStringLiteral("/namespaces/firebase:fetch"));
    url.setQuery(QUrlQuery{{QStringLiteral("key"), options->apiKey}});
    QNetworkRequest request(url);
    if (!m_held.etag.isEmpty())
        request.setRawHeader(QByteArrayLiteral("If-None-Match"), m_held.etag);
    const QJsonObject body{{QLatin1String("app_instance_id"), installation.fid},
                           {QLatin1String("app_instance_id_token"), installation.authToken},
                           {QLatin1String("app_id"), options->appId},
                           {QLatin1String("sdk_version"), clientSdkVersion()},
                           {QLatin1String("language_code"), QLocale::system().bcp47Name()}};
    const HttpAnswer answer = co_await postWithBackOff(m_network, request, QJsonDocument(body).toJson(QJsonDocument::Compact),
                                                       deadline);

    Held next = m_held;
    next.lastFetchMicros = clock().nowMicroseconds();
    if (answer.status == 304) {
        keep(next);
        co_return;
    }
    if (answer.status != 200)
        throw PlatformError(kCall, QStringLiteral("HTTP %1").arg(answer.status));
    if (!isJsonAnswer(answer))
        throw PlatformError(kCall, QStringLiteral("the answer is not JSON but ") + QString::fromUtf8(answer.contentType));
    const FetchedTemplate fetched = readFetchAnswer(answer.body, kCall);
    if (fetched.entries) {
        next.fetched = *fetched.entries;
        next.fetchedSinceActivate = true;
    }
    if (fetched.templateVersion)
        next.templateVersion = *fetched.templateVersion;
    if (!answer.etag.isEmpty())
        next.etag = answer.etag;
    keep(next);
}

QString FirebaseRemoteConfig::activeText(const QString &key) const
{
    return m_held.active.value(key, m_defaults.value(key));
}

qint64 FirebaseRemoteConfig::getInt(const QString &key) const
{
    return parseStrictInt(activeText(key)).value_or(0);
}

QString FirebaseRemoteConfig::getString(const QString &key) const
{
    return activeText(key);
}

} // namespace fennory
