// SPDX-License-Identifier: MIT
#include "local_crash_reporting.h"

#include "build_info.h"
#include "cloud_files.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "core/xdg_paths.h"
#include "guarded_application.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

namespace fennory {

QString LocalCrashReporting::defaultFolder()
{
    return appStateFolder() + QStringLiteral("/crash-reports");
}

LocalCrashReporting::LocalCrashReporting(QString folder)
    : m_folder(std::move(folder))
{
}

static QString operatingSystem()
{
    return QStringLiteral("%1 (%2 %3, %4)")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
             QSysInfo::currentCpuArchitecture());
}

void LocalCrashReporting::recordFatalUiError(UiError error)
{
    presentUiError(error);
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(clock().nowMicroseconds() / 1000, Qt::UTC);
    const QJsonObject report{{QLatin1String("time"), time.toString(Qt::ISODateWithMs)},
                             {QLatin1String("version"), QLatin1String(FENNORY_VERSION)},
                             {QLatin1String("build"), QLatin1String(FENNORY_BUILD_NUMBER)},
                             {QLatin1String("os"), operatingSystem()},
                             {QLatin1String("fatal"), true},
                             {QLatin1String("description"), error.description},
                             {QLatin1String("stackTrace"), QJsonArray::fromStringList(error.stackTrace)}};
    // Names sort by time, so the oldest reports are the first ones in name order.
    const QString name = QStringLiteral("crash-%1-%2-%3.json")
                             .arg(time.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
                             .arg(QCoreApplication::applicationPid())
                             .arg(++m_recorded);
    if (m_folder.isEmpty()) {
        qCWarning(lcPlatform) << "crash report not kept: there is no folder for crash reports";
        return;
    }
    try {
        writeFileAtomically(m_folder + QLatin1Char('/') + name, QJsonDocument(report).toJson(), FileAccess::Default,
                            QStringLiteral("crash report"));
        dropOldReports();
    } catch (const std::exception &failure) {
        qCWarning(lcPlatform).noquote() << "crash report not kept:" << failure.what();
    }
}

void LocalCrashReporting::dropOldReports() const
{
    QDir folder(m_folder);
    const QStringList reports = folder.entryList({QStringLiteral("crash-*.json")}, QDir::Files, QDir::Name);
    for (qsizetype i = 0; i < reports.size() - kKeptReports; ++i)
        folder.remove(reports[i]);
}

} // namespace fennory
