// SPDX-License-Identifier: MIT
#include "xdg_autostart.h"

#include "core/bounded_file.h"
#include "core/platform_error.h"
#include "core/xdg_paths.h"
#include "launch_at_login_backend.h"
#include "registration_documents.h"


namespace fennory {

static QString call()
{
    return QStringLiteral("xdg autostart");
}

static QString entryPath()
{
    return configHome() + QStringLiteral("/autostart/") + kAutostartAppId + QStringLiteral(".desktop");
}

// Whether the [Desktop Entry] group holds Hidden=true; other groups do not count.
static bool isHidden(const QByteArray &content)
{
    bool inEntryGroup = false;
    for (const QByteArray &rawLine : content.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inEntryGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (inEntryGroup && equals > 0 && line.left(equals).trimmed() == "Hidden"
            && line.mid(equals + 1).trimmed() == "true")
            return true;
    }
    return false;
}

void XdgAutostart::configure(const LaunchConfiguration &configuration)
{
    m_configuration = configuration;
}

QCoro::Task<bool> XdgAutostart::isEnabled()
{
    // An entry is a few hundred bytes; desktops skip files far larger than this.
    constexpr qint64 kLargestEntry = 1024 * 1024;
    const FileRead read = readBoundedFile(entryPath(), kLargestEntry);
    if (read.state == FileState::absent || read.state == FileState::notRegular)
        co_return false;
    if (read.state != FileState::open)
        throw PlatformError(call(), read.problem);
    co_return !isHidden(read.content);
}

QCoro::Task<> XdgAutostart::enable()
{
    requireRegistrable(m_configuration, call());
    writeRegistration(entryPath(), autostartEntry(m_configuration), call());
    co_return;
}

QCoro::Task<> XdgAutostart::disable()
{
    removeRegistration(entryPath(), call());
    co_return;
}

} // namespace fennory
