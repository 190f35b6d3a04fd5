// SPDX-License-Identifier: MIT
#include "cloud/cloud_test_support.h"

#include "build_info.h"

fennory::FirebaseOptions testProject()
{
    fennory::FirebaseOptions options;
    options.apiKey = QStringLiteral("AIzaTestOnly_0123456789abcdefghijklmnop");
    options.appId = QStringLiteral("1:123456789012:web:0123456789abcdef");
    options.messagingSenderId = QStringLiteral("123456789012");
    options.projectId = QStringLiteral("fennory-test");
    options.storageBucket = QStringLiteral("fennory-test.appspot.com");
    options.oauthClientId = QStringLiteral("123456789012-test.apps.googleusercontent.com");
    options.bundleId = QStringLiteral(FENNORY_APP_ID);
    options.analyticsApiSecret = QStringLiteral("mp-secret-for-tests");
    return options;
}

void pointCloudServicesAt(const HttpTestServer &server)
{
    qputenv("FENNORY_INSTALLATIONS_URL", (server.baseUrl() + QStringLiteral("/installations-api/v1")).toUtf8());
    qputenv("FENNORY_REMOTE_CONFIG_URL", (server.baseUrl() + QStringLiteral("/remote-config-api/v1")).toUtf8());
    qputenv("FENNORY_ANALYTICS_URL", server.baseUrl().toUtf8());
}

ScriptedAnswer installationCreated(const QString &fid, const QString &refreshToken, const QString &authToken,
                                   const QString &expiresIn)
{
    return ScriptedAnswer::json(
        {{QStringLiteral("name"), QStringLiteral("projects/123456789012/installations/") + fid},
         {QStringLiteral("fid"), fid},
         {QStringLiteral("refreshToken"), refreshToken},
         {QStringLiteral("authToken"),
          QJsonObject{{QStringLiteral("token"), authToken}, {QStringLiteral("expiresIn"), expiresIn}}}});
}

ScriptedAnswer remoteValues(const QJsonObject &entries, const QByteArray &etag, const QString &state)
{
    ScriptedAnswer answer = ScriptedAnswer::json({{QStringLiteral("entries"), entries},
                                                  {QStringLiteral("state"), state},
                                                  {QStringLiteral("templateVersion"), QStringLiteral("3")}});
    answer.headers.append({"ETag", etag});
    return answer;
}

QStringList linesCarrying(const QStringList &lines, const QStringList &secrets)
{
    QStringList carrying;
    for (const QString &line : lines) {
        for (const QString &secret : secrets) {
            if (line.contains(secret))
                carrying.append(line);
        }
    }
    return carrying;
}
