// SPDX-License-Identifier: MIT
#include "cloud_core/cloud_core.h"

#include "build_info.h"

#include <QRegularExpression>

namespace fennory {

bool FirebaseOptions::isConfigured() const
{
    return !(apiKey.isEmpty() && appId.isEmpty() && messagingSenderId.isEmpty() && projectId.isEmpty()
             && storageBucket.isEmpty() && oauthClientId.isEmpty() && bundleId.isEmpty());
}

QString clientSdkVersion()
{
    return QStringLiteral("fennory:" FENNORY_VERSION);
}

static bool matchesWhole(const QString &pattern, const QString &text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

std::optional<QString> optionsProblem(const FirebaseOptions &options)
{
    if (!options.isConfigured()) {
        if (!options.analyticsApiSecret.isEmpty())
            return QStringLiteral("an analytics secret is set but no cloud project");
        return std::nullopt;
    }
    if (!matchesWhole(QStringLiteral("AIza[A-Za-z0-9_-]{35}"), options.apiKey))
        return QStringLiteral("the API key is not 39 letters, digits, '-' or '_' beginning with AIza");
    // The service's app-id form: 1:<sender number>:<platform>:<hexadecimal suffix>.
    if (!matchesWhole(QStringLiteral("1:[0-9]+:[a-z]+:[0-9a-f]+"), options.appId))
        return QStringLiteral("the app id is not of the form 1:<digits>:<platform>:<hex>");
    // The project id goes into request paths, so it must be what the service allows and no more.
    if (!matchesWhole(QStringLiteral("[a-z][a-z0-9-]{4,28}[a-z0-9]"), options.projectId))
        return QStringLiteral("the project id is not 6 to 30 lower-case letters, digits or '-'");
    return std::nullopt;
}

} // namespace fennory
