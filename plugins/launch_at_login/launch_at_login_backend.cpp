// SPDX-License-Identifier: MIT
#include "launch_at_login/launch_at_login_backend.h"

#include "core/debug_log.h"
#include "core/platform_error.h"
#include "launch_at_login/launch_agent_plist.h"
#include "launch_at_login/xdg_autostart.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace fennory {

std::shared_ptr<LaunchAtLogin> createLaunchAtLogin()
{
#ifdef Q_OS_MACOS
    return std::make_shared<LaunchAgentPlist>();
#else
    return std::make_shared<XdgAutostart>();
#endif
}

// Neither an XML property list nor a desktop entry can hold these, even escaped.
static bool hasForbiddenControl(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return true;
    }
    return false;
}

void requireRegistrable(const LaunchConfiguration &configuration, const QString &call)
{
    if (configuration.appName.isEmpty())
        throw PlatformError(call, QStringLiteral("no application name is configured"));
    if (configuration.executablePath.isEmpty() || !QDir::isAbsolutePath(configuration.executablePath))
        throw PlatformError(call, QStringLiteral("the executable is not an absolute path"));
    bool forbidden = hasForbiddenControl(configuration.appName) || hasForbiddenControl(configuration.executablePath);
    for (const QString &argument : configuration.arguments)
        forbidden = forbidden || hasForbiddenControl(argument);
    if (forbidden)
        throw PlatformError(call, QStringLiteral("the configuration holds control characters"));
}

void writeRegistration(const QString &path, const QByteArray &content, const QString &call)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw PlatformError(call, QStringLiteral("could not create the folder %1").arg(folder));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PlatformError(call, QStringLiteral("could not write %1: %2").arg(path, file.errorString()));
    file.write(content);
    // A failed write leaves the file unusable, so commit() then keeps the old one and fails.
    if (!file.commit())
        throw PlatformError(call, QStringLiteral("could not write %1: %2").arg(path, file.errorString()));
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
