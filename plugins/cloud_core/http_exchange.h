// SPDX-License-Identifier: MIT
#pragma once

#include "core/clock.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkRequest>

class QNetworkAccessManager;

namespace fennory {

// The answer of a server, whatever its status.
struct HttpAnswer
{
    int status = 0;
    QByteArray contentType;
    QByteArray etag;
    QByteArray body;
};

// Largest answer a cloud client accepts; a bigger one is a failed transfer.
inline constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

// POSTs `body` as JSON and waits for the whole answer. A transfer that gets no HTTP answer by
// `deadline`, none at all, or one larger than kMaxAnswerBytes is a PlatformError(`call`, reason).
// The reason never quotes the URL or the headers: they carry API keys and tokens.
QCoro::Task<HttpAnswer> postJson(QNetworkAccessManager &network, QNetworkRequest request, QByteArray body,
                                 Deadline deadline, QString call);

// Whether a JSON answer may be read as such: 2xx with an application/json content type.
bool isJsonAnswer(const HttpAnswer &answer);

} // namespace fennory
