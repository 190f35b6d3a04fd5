// SPDX-License-Identifier: MIT
#include "launch_at_login/launch_agent_plist.h"

#include "core/platform_error.h"
#include "core/xdg_paths.h"
#include "launch_at_login/launch_at_login_backend.h"

#include <QFileInfo>

namespace fennory {

static QString call()
{
    return QStringLiteral("launch agent");
}

// Text content of an XML element. A raw carriage return would be read back as a line feed, so
// it is written as a character reference.
static QString xmlText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': escaped += QStringLiteral("&amp;"); break;
        case '<': escaped += QStringLiteral("&lt;"); break;
        case '>': escaped += QStringLiteral("&gt;"); break;
        case '"': escaped += QStringLiteral("&quot;"); break;
        case '\'': escaped += QStringLiteral("&apos;"); break;
        case '\r': escaped += QStringLiteral("&#13;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

static QByteArray plistDocument(const LaunchConfiguration &configuration)
{
    QString programArguments;
    for (const QString &argument : QStringList{configuration.executablePath} + configuration.arguments)
        programArguments += QStringLiteral("\t\t<string>") + xmlText(argument) + QStringLiteral("</string>\n");

    // Output and errors go nowhere: launchd would otherwise keep them in the system log.
    const QString document = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n"
        "\t<key>Label</key>\n"
        "\t<string>") + xmlText(configuration.appName) + QStringLiteral("</string>\n"
        "\t<key>ProgramArguments</key>\n"
        "\t<array>\n") + programArguments + QStringLiteral(
        "\t</array>\n"
        "\t<key>RunAtLoad</key>\n"
        "\t<true/>\n"
        "\t<key>ProcessType</key>\n"
        "\t<string>Interactive</string>\n"
        "\t<key>StandardErrorPath</key>\n"
        "\t<string>/dev/null</string>\n"
        "\t<key>StandardOutPath</key>\n"
        "\t<string>/dev/null</string>\n"
        "</dict>\n"
        "</plist>\n");
    return document.toUtf8();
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
    writeRegistration(path(), plistDocument(m_configuration), call());
    co_return;
}

QCoro::Task<> LaunchAgentPlist::disable()
{
    removeRegistration(path(), call());
    co_return;
}

} // namespace fennory
