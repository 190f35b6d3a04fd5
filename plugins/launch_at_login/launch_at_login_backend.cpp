// SPDX-License-Identifier: MIT
#include "launch_at_login_backend.h"

#include "core/atomic_file.h"
#include "core/debug_log.h"
#include "core/platform_error.h"

#include <QFileInfo>

namespace fennory {

void writeRegistration(const QString &path, const QByteArray &content, const QString &call)
{
    writeFileAtomically(path, content, FileAccess::Default, call);
    qCInfo(lcPlatform).noquote() << "launch at login registered in" << path;
}

void removeRegistration(const QString &path, const QString &call)
{
    QFile file(path);
    if (file.remove()) {
        qCInfo(lcPlatform).noquote() << "launch at login removed from" << path;
        return;
    }
    if (QFileInfo::exists(path))
        throw PlatformError(call, QStringLiteral("could not remove %1: %2").arg(path, file.errorString()));
}

} // namespace fennory
