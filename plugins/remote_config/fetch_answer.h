// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <optional>

namespace fennory {

// What one fetch answer tells: the fetched values anew (UPDATE with its entries, NO_TEMPLATE
// and EMPTY_CONFIG with none) or unchanged (NO_CHANGE), and the template version when given.
struct FetchedTemplate
{
    std::optional<QMap<QString, QString>> entries;
    std::optional<QString> templateVersion;
};

// Reads the JSON body of a successful fetch answer. PlatformError(`call`, why) for anything the
// service does not send: malformed JSON, no object, an unknown state, an entry that is no string.
FetchedTemplate readFetchAnswer(const QByteArray &body, const QString &call);

// The string values of `object`; nothing when any value is not a string.
std::optional<QMap<QString, QString>> stringsOf(const QJsonObject &object);

} // namespace fennory
