// SPDX-License-Identifier: MIT
#include "launch_at_login/xdg_autostart.h"

#include "core/platform_error.h"
#include "core/xdg_paths.h"
#include "launch_at_login/launch_at_login_backend.h"

#include <QFile>
#include <QFileInfo>

namespace fennory {

static const auto appId = QStringLiteral("org.fennory.Fennory");

static QString call()
{
    return QStringLiteral("xdg autostart");
}

static QString entryPath()
{
    return configHome() + QStringLiteral("/autostart/") + appId + QStringLiteral(".desktop");
}

// A value of type string: backslashes and whitespace controls become escapes, and spaces at either
// end become \s because readers trim them.
static QString stringValue(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else if (c == QLatin1Char(' ') && (i == 0 || i == text.size() - 1))
            escaped += QStringLiteral("\\s");
        else
            escaped += c;
    }
    return escaped;
}

// An argument holding any of these (or nothing at all) is quoted, so the desktop neither splits
// it nor hands it to a shell.
static bool needsQuoting(const QString &argument)
{
    static const auto reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument) {
        if (reserved.contains(c) || c.unicode() < 0x20)
            return true;
    }
    return false;
}

// One Exec argument before string escaping: % doubled so it is not taken for a field code, then
// quoted with ", `, $ and \ escaped inside the quotes.
static QString execArgument(const QString &argument)
{
    QString text = argument;
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (!needsQuoting(argument))
        return text;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : std::as_const(text)) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

static QByteArray desktopEntry(const LaunchConfiguration &configuration)
{
    QStringList command{execArgument(configuration.executablePath)};
    for (const QString &argument : configuration.arguments)
        command += execArgument(argument);

    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=") + stringValue(configuration.appName) + QStringLiteral("\n"
                                         "Exec=") + stringValue(command.join(QLatin1Char(' '))) + QStringLiteral("\n"
                                         "Icon=") + appId + QStringLiteral("\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n");
    return entry.toUtf8();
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
    const QString path = entryPath();
    if (!QFileInfo(path).isFile())
        co_return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(call(), QStringLiteral("could not read %1: %2").arg(path, file.errorString()));
    co_return !isHidden(file.readAll());
}

QCoro::Task<> XdgAutostart::enable()
{
    requireRegistrable(m_configuration, call());
    writeRegistration(entryPath(), desktopEntry(m_configuration), call());
    co_return;
}

QCoro::Task<> XdgAutostart::disable()
{
    removeRegistration(entryPath(), call());
    co_return;
}

} // namespace fennory
