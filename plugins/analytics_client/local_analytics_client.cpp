// SPDX-License-Identifier: MIT
#include "local_analytics_client.h"

#include "cloud_core/cloud_core.h"
#include "cloud_files.h"
#include "core/bounded_file.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "core/platform_error.h"
#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "core/xdg_paths.h"
#include "endpoints.h"
#include "http_exchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fennory {

// One upload request gives up after this; its events stay for the next attempt.
static constexpr std::chrono::seconds kUploadTimeout{30};

QString LocalAnalyticsClient::defaultPath()
{
    return appStateFolder() + QStringLiteral("/analytics.jsonl");
}

LocalAnalyticsClient::LocalAnalyticsClient(QString path, int keptEvents)
    : m_path(std::move(path))
    , m_keptEvents(keptEvents)
{
    load();
}

// Twice the kept events of a few hundred bytes each stay far below this; a larger file is not
// ours, and reading it would cost its size in memory.
static constexpr qint64 kLargestFile = 4 * 1024 * 1024;

void LocalAnalyticsClient::load()
{
    if (m_path.isEmpty())
        return;
    const FileRead read = readBoundedFile(m_path, kLargestFile);
    if (read.state == FileState::tooLarge || read.state == FileState::notRegular) {
        qCWarning(lcPlatform).noquote() << read.problem + QStringLiteral("; its events are dropped");
        // The next event rewrites the file with the kept events only.
        m_linesInFile = 2 * qsizetype(m_keptEvents);
        return;
    }
    if (read.state == FileState::unreadable)
        qCWarning(lcPlatform).noquote() << read.problem;
    if (read.state != FileState::open)
        return;
    for (const QByteArray &line : read.content.split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject event = QJsonDocument::fromJson(line).object();
        ++m_linesInFile;
        if (!event.value(QLatin1String("name")).toString().isEmpty())
            m_kept.append({m_nextNumber++, event});
    }
    if (m_kept.size() > m_keptEvents)
        m_kept.remove(0, m_kept.size() - m_keptEvents);
}

static QByteArray eventLine(const QJsonObject &event)
{
    return QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';
}

void LocalAnalyticsClient::store()
{
    if (m_path.isEmpty())
        return;
    QByteArray lines;
    for (const Kept &kept : m_kept)
        lines += eventLine(kept.event);
    writeFileAtomically(m_path, lines, FileAccess::Default, QStringLiteral("analytics store"));
    m_linesInFile = m_kept.size();
}

void LocalAnalyticsClient::append(const QJsonObject &event)
{
    if (m_path.isEmpty())
        return;
    if (m_linesInFile >= 2 * qsizetype(m_keptEvents)) {
        store();
        return;
    }
    const QString call = QStringLiteral("analytics store");
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        throw PlatformError(call, QStringLiteral("cannot create the folder of ") + m_path);
    // Non-blocking, so that a FIFO put in the file's place is refused (or found) rather than
    // waited on; judged by its own descriptor.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK,
                          0644);
    const int openError = errno;
    struct stat status{};
    if (fd < 0 && openError != ENXIO && openError != EISDIR) // ENXIO: a FIFO nobody reads
        throw PlatformError(call, QStringLiteral("cannot write ") + m_path + QStringLiteral(": ")
                                      + QString::fromLocal8Bit(std::strerror(openError)));
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kLargestFile) {
        if (fd >= 0)
            ::close(fd);
        qCWarning(lcPlatform).noquote() << m_path << "is no longer a regular file within its bound; rewriting it";
        store();
        return;
    }
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw PlatformError(call, QStringLiteral("cannot write ") + m_path + QStringLiteral(": ") + file.errorString());
    }
    const qint64 before = file.size();
    const QByteArray line = eventLine(event);
    if (file.write(line) != line.size()) {
        const QString reason = file.errorString();
        // Half a line would swallow the next event appended after it.
        file.resize(before);
        throw PlatformError(call, QStringLiteral("cannot write ") + m_path + QStringLiteral(": ") + reason);
    }
    ++m_linesInFile;
}

// The default cloud application's options when it is set up for uploads.
static std::optional<FirebaseOptions> uploadOptions()
{
    const PluginRegistry &registry = PluginRegistry::instance();
    if (!registry.has<CloudCore>())
        return std::nullopt;
    const std::optional<FirebaseOptions> options = registry.get<CloudCore>().options();
    if (!options || !options->isConfigured() || options->analyticsApiSecret.isEmpty())
        return std::nullopt;
    return options;
}

QCoro::Task<> LocalAnalyticsClient::logEvent(QString name, QVariantMap parameters)
{
    const QJsonObject event{{QStringLiteral("name"), name},
                            {QStringLiteral("params"), QJsonObject::fromVariantMap(parameters)},
                            {QStringLiteral("timestamp_micros"), clock().nowMicroseconds()}};
    m_kept.append({m_nextNumber++, event});
    if (m_kept.size() > m_keptEvents)
        m_kept.removeFirst();
    try {
        append(event);
    } catch (const std::exception &error) {
        qCWarning(lcPlatform).noquote() << "analytics event" << name << "not stored:" << error.what();
    }
    if (!m_uploading) {
        if (std::optional<FirebaseOptions> options = uploadOptions()) {
            m_uploading = true;
            spawn(upload(*options), "analytics upload");
        }
    }
    co_return;
}

QString LocalAnalyticsClient::appInstanceId()
{
    if (!m_appInstanceId.isEmpty())
        return m_appInstanceId;
    const QString path = QFileInfo(m_path).absolutePath() + QStringLiteral("/analytics_instance_id");
    static const QRegularExpression hex32(QStringLiteral("^[0-9a-f]{32}$"));
    if (!m_path.isEmpty()) {
        // 32 digits and a line end; anything much longer is not an id, and is replaced below.
        const FileRead read = readBoundedFile(path, 64);
        if (read.state == FileState::open)
            m_appInstanceId = QString::fromLatin1(read.content.trimmed());
        else if (read.state != FileState::absent)
            qCWarning(lcPlatform).noquote() << read.problem + QStringLiteral("; making a new analytics instance id");
    }
    if (!hex32.match(m_appInstanceId).hasMatch()) {
        QByteArray bytes(16, Qt::Uninitialized);
        for (char &byte : bytes)
            byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
        m_appInstanceId = QString::fromLatin1(bytes.toHex());
        if (!m_path.isEmpty())
            writeFileAtomically(path, m_appInstanceId.toLatin1() + '\n', FileAccess::Default,
                            QStringLiteral("analytics instance id"));
    }
    return m_appInstanceId;
}

QCoro::Task<> LocalAnalyticsClient::upload(FirebaseOptions options)
{
    const QPointer<LocalAnalyticsClient> self(this);
    const QString call = QStringLiteral("analytics upload");
    try {
        QUrl url = serviceUrl(CloudService::Analytics, QStringLiteral("/mp/collect"));
        url.setQuery(QUrlQuery{{QStringLiteral("firebase_app_id"), options.appId},
                               {QStringLiteral("api_secret"), options.analyticsApiSecret}});
        while (!m_kept.isEmpty()) {
            const QList<Kept> batch = m_kept.first(std::min<qsizetype>(m_kept.size(), kEventsPerRequest));
            QJsonArray events;
            for (const Kept &kept : batch)
                events.append(kept.event);
            const QJsonObject body{{QLatin1String("app_instance_id"), appInstanceId()},
                                   {QLatin1String("events"), events}};
            const HttpAnswer answer = co_await postJson(m_network, QNetworkRequest(url),
                                                        QJsonDocument(body).toJson(QJsonDocument::Compact),
                                                        Deadline::after(kUploadTimeout), call);
            if (!self)
                co_return;
            if (answer.status / 100 != 2)
                throw PlatformError(call, QStringLiteral("HTTP %1").arg(answer.status));
            // Events may have been added, or the oldest dropped, while the request was out.
            const quint64 lastSent = batch.last().number;
            m_kept.removeIf([lastSent](const Kept &kept) { return kept.number <= lastSent; });
            store();
        }
    } catch (const std::exception &error) {
        qCWarning(lcPlatform).noquote() << "analytics events kept for later:" << error.what();
    }
    if (self)
        m_uploading = false;
}

} // namespace fennory
