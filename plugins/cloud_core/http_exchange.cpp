// SPDX-License-Identifier: MIT
#include "http_exchange.h"

#include "core/platform_error.h"

#include <QCoro/QCoroNetworkReply>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <memory>

namespace fennory {

namespace {
// A reply is deleted on a later turn: its finished signal resumes the waiting coroutine, which
// must not delete the object that is still emitting.
struct LaterDeleter
{
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};
} // namespace

QCoro::Task<HttpAnswer> postJson(QNetworkAccessManager &network, QNetworkRequest request, QByteArray body,
                                 Deadline deadline, QString call)
{
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // Redirects would send the key and tokens to wherever the server points.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const std::unique_ptr<QNetworkReply, LaterDeleter> reply(network.post(request, body));

    // Both stops are queued: the reply then finishes, and resumes this coroutine, from the
    // event loop rather than from inside the handler that asked for the stop.
    bool timedOut = false;
    bool tooLarge = false;
    std::unique_ptr<ClockAlarm> deadlineAlarm;
    if (!deadline.isForever()) {
        deadlineAlarm = clock().alarmAt(deadline.dueMicros());
        QObject::connect(deadlineAlarm.get(), &ClockAlarm::rang, reply.get(), [&timedOut, &reply] {
            timedOut = true;
            QMetaObject::invokeMethod(reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);
        });
    }
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&tooLarge, &reply](qint64 received, qint64 total) {
                         if (!tooLarge && (received > kMaxAnswerBytes || total > kMaxAnswerBytes)) {
                             tooLarge = true;
                             QMetaObject::invokeMethod(reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);
                         }
                     });
    if (!reply->isFinished())
        co_await reply.get();
    deadlineAlarm.reset();
    QObject::disconnect(reply.get(), &QNetworkReply::downloadProgress, nullptr, nullptr);

    if (timedOut)
        throw PlatformError(call, QStringLiteral("no answer in time"));
    if (tooLarge)
        throw PlatformError(call, QStringLiteral("the answer is larger than 1 MiB"));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        const char *error = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error());
        throw PlatformError(call, QStringLiteral("no answer: ") + QLatin1String(error ? error : "unknown error"));
    }
    HttpAnswer answer;
    answer.status = status.toInt();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    answer.etag = reply->rawHeader(QByteArrayLiteral("ETag"));
    answer.body = reply->readAll();
    co_return answer;
}

bool isJsonAnswer(const HttpAnswer &answer)
{
    const QByteArray type = answer.contentType.split(';').first().trimmed().toLower();
    return answer.status / 100 == 2 && type == "application/json";
}

} // namespace fennory
