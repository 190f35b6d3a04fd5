// SPDX-License-Identifier: MIT
#include "core/xdg_paths.h"

#include "core/debug_log.h"
#include "core/platform_error.h"

#include <QDir>

namespace fennory {

QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        throw PlatformError(QStringLiteral("home folder"), QStringLiteral("HOME is not set to an absolute path"));
    return QDir::cleanPath(home);
}

// An XDG variable counts only when it holds an absolute path; a relative one is ignored, as the
// XDG base directory rules require.
static QString xdgFolder(const char *variable, const QString &belowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return homeFolder() + QLatin1Char('/') + belowHome;
}

QString configHome()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString stateHome()
{
    return xdgFolder("XDG_STATE_HOME", QStringLiteral(".local/state"));
}

QString dataHome()
{
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString appStateFolder()
{
    return stateHome() + QStringLiteral("/fennory");
}

QString pathOrNone(const QString &feature, const std::function<QString()> &resolve)
{
    try {
        return resolve();
    } catch (const PlatformError &error) {
        qCWarning(lcPlatform).noquote() << feature << "runs without its files:" << error.what();
        return {};
    }
}

} // namespace fennory
