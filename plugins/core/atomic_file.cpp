// SPDX-License-Identifier: MIT
#include "core/atomic_file.h"

#include "core/platform_error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace fennory {

void writeFileAtomically(const QString &path, const QByteArray &content, FileAccess access, const QString &call)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw PlatformError(call, QStringLiteral("cannot create the folder of ") + path);
    QSaveFile file(path);
    // Unbuffered, so that a refused write (a full disk) fails here. A buffered QSaveFile writes
    // only inside commit(), which ignores that failure and renames a short file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw PlatformError(call, QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString());
    // Applies to the temporary file, before anything is written to it.
    if (access == FileAccess::UserOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw PlatformError(call, QStringLiteral("cannot restrict access to ") + path);
    if (file.write(content) != content.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw PlatformError(call, QStringLiteral("cannot write ") + path + QStringLiteral(", kept the old file: ") + reason);
    }
    if (!file.commit())
        throw PlatformError(call, QStringLiteral("cannot write ") + path + QStringLiteral(", kept the old file: ")
                                      + file.errorString());
}

} // namespace fennory
