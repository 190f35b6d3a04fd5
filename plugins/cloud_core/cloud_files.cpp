// SPDX-License-Identifier: MIT
#include "cloud_core/cloud_files.h"

#include "core/platform_error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace fennory {

QString appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fennory");
}

void writeFileAtomically(const QString &path, const QByteArray &content, FileAccess access, const QString &call)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw PlatformError(call, QStringLiteral("cannot create the folder of ") + path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PlatformError(call, QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString());
    // Applies to the temporary file, before anything is written to it.
    if (access == FileAccess::UserOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw PlatformError(call, QStringLiteral("cannot restrict access to ") + path);
    if (file.write(content) != content.size() || !file.commit())
        throw PlatformError(call, QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString());
}

} // namespace fennory
