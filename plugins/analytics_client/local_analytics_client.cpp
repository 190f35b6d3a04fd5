// SPDX-License-Identifier: MIT
#include "analytics_client/local_analytics_client.h"

#include "core/clock.h"
#include "core/debug_log.h"
#include "core/xdg_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace fennory {

QString LocalAnalyticsClient::defaultPath()
{
    return appStateFolder() + QStringLiteral("/analytics.jsonl");
}

LocalAnalyticsClient::LocalAnalyticsClient(QString path)
    : m_path(std::move(path))
{
}

QCoro::Task<> LocalAnalyticsClient::logEvent(QString name, QVariantMap parameters)
{
    const QJsonObject event{{QStringLiteral("name"), name},
                            {QStringLiteral("params"), QJsonObject::fromVariantMap(parameters)},
                            {QStringLiteral("timestamp_micros"), clock().nowMicroseconds()}};
    QFile file(m_path);
    const bool written = QDir().mkpath(QFileInfo(m_path).absolutePath())
        && file.open(QIODevice::WriteOnly | QIODevice::Append)
        && file.write(QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n') > 0 && file.flush();
    if (!written)
        qCWarning(lcPlatform).noquote() << "analytics event" << name << "could not be stored in" << m_path;
    co_return;
}

} // namespace fennory
