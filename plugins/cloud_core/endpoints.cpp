// SPDX-License-Identifier: MIT
#include "endpoints.h"

#include "core/platform_error.h"

namespace fennory {

QUrl serviceBaseUrl(CloudService service)
{
    const char *variable = "";
    QString built;
    switch (service) {
    case CloudService::Installations:
        variable = "FENNORY_INSTALLATIONS_URL";
        built = QStringLiteral(FENNORY_INSTALLATIONS_URL);
        break;
    case CloudService::RemoteConfig:
        variable = "FENNORY_REMOTE_CONFIG_URL";
        built = QStringLiteral(FENNORY_REMOTE_CONFIG_URL);
        break;
    case CloudService::Analytics:
        variable = "FENNORY_ANALYTICS_URL";
        built = QStringLiteral(FENNORY_ANALYTICS_URL);
        break;
    }
    const QString configured = qEnvironmentVariable(variable, built);
    const QUrl url(configured, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        || url.host().isEmpty())
        throw PlatformError(QStringLiteral("cloud endpoint"),
                            QLatin1String(variable) + QStringLiteral(" is not an http(s) URL"));
    return url;
}

QUrl serviceUrl(CloudService service, const QString &path)
{
    QUrl url = serviceBaseUrl(service);
    QString joined = url.path();
    if (joined.endsWith(QLatin1Char('/')))
        joined.chop(1);
    url.setPath(joined + path);
    return url;
}

} // namespace fennory
