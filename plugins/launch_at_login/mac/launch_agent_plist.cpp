// SPDX-License-Identifier: MIT
#include "launch_agent_plist.h"

#include "core/platform_error.h"
#include "core/xdg_paths.h"
#include "launch_at_login_backend.h"
#include "registration_documents.h"

#include <QFileInfo>

namespace fennory {

static QString call()
{
    return QStringLiteral("launch agent");
}

void LaunchAgentPlist::configure(const LaunchConfiguration &configuration)
{
    m_configuration = configuration;
}

// The application name is the file name, so it must not reach into another folder.
QString LaunchAgentPlist::path() const
{
    const QString &name = m_configuration.appName;
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        throw PlatformError(call(), QStringLiteral("the application name cannot name a launch agent file"));
    return homeFolder() + QStringLiteral("/Library/LaunchAgents/") + name + QStringLiteral(".plist");
}

QCoro::Task<bool> LaunchAgentPlist::isEnabled()
{
    co_return QFileInfo(path()).isFile();
}

QCoro::Task<> LaunchAgentPlist::enable()
{
    requireRegistrable(m_configuration, call());
    writeRegistration(path(), launchAgentDocument(m_configuration), call());
    co_return;
}

QCoro::Task<> LaunchAgentPlist::disable()
{
    removeRegistration(path(), call());
    co_return;
}

} // namespace fennory
