// SPDX-License-Identifier: MIT
#include "fetch_answer.h"

#include "core/platform_error.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace fennory {

std::optional<QMap<QString, QString>> stringsOf(const QJsonObject &object)
{
    QMap<QString, QString> values;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        values.insert(it.key(), it.value().toString());
    }
    return values;
}

FetchedTemplate readFetchAnswer(const QByteArray &body, const QString &call)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw PlatformError(call, QStringLiteral("malformed JSON: ") + parseError.errorString());
    if (!document.isObject())
        throw PlatformError(call, QStringLiteral("the answer is not a JSON object"));
    const QJsonObject fetched = document.object();

    FetchedTemplate answer;
    const QString state = fetched.value(QLatin1String("state")).toString();
    if (state == QLatin1String("UPDATE")) {
        answer.entries = stringsOf(fetched.value(QLatin1String("entries")).toObject());
        if (!answer.entries)
            throw PlatformError(call, QStringLiteral("an entry is not a string"));
    } else if (state == QLatin1String("NO_TEMPLATE") || state == QLatin1String("EMPTY_CONFIG")) {
        answer.entries = QMap<QString, QString>();
    } else if (state != QLatin1String("NO_CHANGE")) {
        throw PlatformError(call, QStringLiteral("unknown state ") + state);
    }
    const QJsonValue version = fetched.value(QLatin1String("templateVersion"));
    if (version.isDouble())
        answer.templateVersion = QString::number(version.toInteger());
    else if (version.isString())
        answer.templateVersion = version.toString();
    return answer;
}

} // namespace fennory
