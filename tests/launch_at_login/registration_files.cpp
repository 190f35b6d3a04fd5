// SPDX-License-Identifier: MIT
#include "registration_files.h"

#include "build_info.h"
#include "launch_agent_plist.h"
#include "xdg_autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace fennory {

std::unique_ptr<LaunchAtLogin> makeBackend(Backend backend)
{
    if (backend == Backend::LaunchAgent)
        return std::make_unique<LaunchAgentPlist>();
    return std::make_unique<XdgAutostart>();
}

const char *backendName(Backend backend)
{
    return backend == Backend::LaunchAgent ? "launch agent" : "autostart";
}

static std::optional<QByteArray> currentEnv(const char *name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qgetenv(name);
}

EnvironmentRestorer::EnvironmentRestorer()
    : m_home(currentEnv("HOME"))
    , m_configHome(currentEnv("XDG_CONFIG_HOME"))
{
}

EnvironmentRestorer::~EnvironmentRestorer()
{
    setOrUnsetEnv("HOME", m_home.value_or(QByteArray()));
    setOrUnsetEnv("XDG_CONFIG_HOME", m_configHome.value_or(QByteArray()));
}

void setOrUnsetEnv(const char *name, const QByteArray &value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

ScratchHome::ScratchHome()
{
    // Without it HOME would become "/home".
    if (!m_root.isValid())
        qFatal("no temporary folder: %s", qPrintable(m_root.errorString()));
    QDir().mkpath(home());
    qputenv("HOME", QFile::encodeName(home()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
}

QString ScratchHome::registrationPath(Backend backend, const QString &appName) const
{
    return backend == Backend::LaunchAgent ? launchAgentPath(home(), appName) : autostartPath(configHome());
}

QString autostartPath(const QString &configHome)
{
    return configHome + QStringLiteral("/autostart/" FENNORY_APP_ID ".desktop");
}

QString launchAgentPath(const QString &home, const QString &appName)
{
    return home + QStringLiteral("/Library/LaunchAgents/") + appName + QStringLiteral(".plist");
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeWholeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
        && file.write(content) == content.size();
}

std::optional<Registration> readRegistration(Backend backend, const QString &path)
{
    return readRegistrationDocument(backend, readWholeFile(path));
}

} // namespace fennory
