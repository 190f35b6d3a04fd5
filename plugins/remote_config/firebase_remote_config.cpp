// SPDX-License-Identifier: MIT
#include "remote_config/firebase_remote_config.h"

#include "cloud_core/cloud_core.h"
#include "cloud_core/cloud_files.h"
#include "cloud_core/endpoints.h"
#include "cloud_core/http_exchange.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "core/platform_error.h"
#include "core/plugin_registry.h"
#include "preferences/strict_values.h"

#include <QCoro/QCoroTimer>
#include <QFile>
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

// The string values of `object`; nothing when any value is not a string.
static std::optional<QMap<QString, QString>> stringsOf(const QJsonObject &object)
{
    QMap<QString, QString> values;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        values.insert(it.key(), it.value().toString());
    }
    return values;
}

void FirebaseRemoteConfig::load()
{
    QFile file(m_storeFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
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
                                               QByteArray body, QDeadlineTimer deadline)
{
    std::chrono::milliseconds pause = kFirstBackOff;
    for (;;) {
        HttpAnswer answer = co_await postJson(network, request, body, deadline, kCall);
        if (!isWorthRetrying(answer.status))
            co_return answer;
        if (deadline.remainingTimeAsDuration() <= pause)
            throw PlatformError(kCall, QStringLiteral("HTTP %1 until the time-out").arg(answer.status));
        co_await QCoro::sleepFor(pause);
        pause *= 2;
    }
}

QCoro::Task<> FirebaseRemoteConfig::fetch()
{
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

    const QDeadlineTimer deadline(m_settings.fetchTimeout);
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
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(answer.body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw PlatformError(kCall, QStringLiteral("malformed JSON: ") + parseError.errorString());
    if (!document.isObject())
        throw PlatformError(kCall, QStringLiteral("the answer is not a JSON object"));
    const QJsonObject fetched = document.object();

    const QString state = fetched.value(QLatin1String("state")).toString();
    if (state == QLatin1String("UPDATE")) {
        const std::optional<QMap<QString, QString>> entries = stringsOf(fetched.value(QLatin1String("entries")).toObject());
        if (!entries)
            throw PlatformError(kCall, QStringLiteral("an entry is not a string"));
        next.fetched = *entries;
        next.fetchedSinceActivate = true;
    } else if (state == QLatin1String("NO_TEMPLATE") || state == QLatin1String("EMPTY_CONFIG")) {
        next.fetched.clear();
        next.fetchedSinceActivate = true;
    } else if (state != QLatin1String("NO_CHANGE")) {
        throw PlatformError(kCall, QStringLiteral("unknown state ") + state);
    }
    const QJsonValue version = fetched.value(QLatin1String("templateVersion"));
    if (version.isDouble())
        next.templateVersion = QString::number(version.toInteger());
    else if (version.isString())
        next.templateVersion = version.toString();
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
