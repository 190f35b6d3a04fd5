// SPDX-License-Identifier: MIT
#include "registration_documents.h"

#include "core/platform_error.h"

#include <QDir>

namespace fennory {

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

QByteArray launchAgentDocument(const LaunchConfiguration &configuration)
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

QByteArray autostartEntry(const LaunchConfiguration &configuration)
{
    QStringList command{execArgument(configuration.executablePath)};
    for (const QString &argument : configuration.arguments)
        command += execArgument(argument);

    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=") + stringValue(configuration.appName) + QStringLiteral("\n"
                                         "Exec=") + stringValue(command.join(QLatin1Char(' '))) + QStringLiteral("\n"
                                         // A path as it is, not a command line: desktops skip the
                                         // entry once the program has been removed.
                                         "TryExec=") + stringValue(configuration.executablePath) + QStringLiteral("\n"
                                         "Icon=") + kAutostartAppId + QStringLiteral("\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n");
    return entry.toUtf8();
}

} // namespace fennory
