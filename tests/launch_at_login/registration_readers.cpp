// SPDX-License-Identifier: MIT
#include "registration_readers.h"

#include <QMap>
#include <QXmlStreamReader>

namespace fennory {

// The value element the reader is on, read to its end.
static std::optional<QVariant> readPlistValue(QXmlStreamReader &reader)
{
    if (reader.name() == QLatin1String("string"))
        return reader.readElementText();
    if (reader.name() == QLatin1String("true") || reader.name() == QLatin1String("false")) {
        const bool value = reader.name() == QLatin1String("true");
        reader.skipCurrentElement();
        return value;
    }
    if (reader.name() == QLatin1String("array")) {
        QStringList items;
        while (reader.readNextStartElement()) {
            if (reader.name() != QLatin1String("string"))
                return std::nullopt;
            items += reader.readElementText();
        }
        return items;
    }
    return std::nullopt;
}

std::optional<QVariantMap> readPlistDict(const QByteArray &document)
{
    QXmlStreamReader reader(document);
    QVariantMap dict;
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("plist") || !reader.readNextStartElement()
        || reader.name() != QLatin1String("dict"))
        return std::nullopt;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("key"))
            return std::nullopt;
        const QString key = reader.readElementText();
        if (!reader.readNextStartElement())
            return std::nullopt;
        const auto value = readPlistValue(reader);
        if (!value)
            return std::nullopt;
        dict.insert(key, *value);
    }
    // Past </dict>: only </plist> and the end may follow.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return std::nullopt;
    }
    if (reader.hasError())
        return std::nullopt;
    return dict;
}

// The keys of the [Desktop Entry] group with their raw values, trimmed as readers trim them:
// ASCII blanks only, on the bytes (GLib's key files and KConfig alike).
static QMap<QString, QString> desktopEntryGroup(const QByteArray &content)
{
    QMap<QString, QString> keys;
    bool inEntryGroup = false;
    for (const QByteArray &rawLine : content.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inEntryGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (inEntryGroup && !line.startsWith('#') && equals > 0)
            keys.insert(QString::fromUtf8(line.left(equals).trimmed()), QString::fromUtf8(line.mid(equals + 1).trimmed()));
    }
    return keys;
}

// Undoes the escapes of a string value; nullopt for an escape the format does not define.
static std::optional<QString> unescapeString(const QString &value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) != QLatin1Char('\\')) {
            text += value.at(i);
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        switch (value.at(i).unicode()) {
        case 's': text += QLatin1Char(' '); break;
        case 'n': text += QLatin1Char('\n'); break;
        case 't': text += QLatin1Char('\t'); break;
        case 'r': text += QLatin1Char('\r'); break;
        case '\\': text += QLatin1Char('\\'); break;
        default: return std::nullopt;
        }
    }
    return text;
}

static std::optional<QString> expandFieldCodes(const QString &argument)
{
    QString expanded;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        if (argument.at(i) != QLatin1Char('%')) {
            expanded += argument.at(i);
            continue;
        }
        if (++i == argument.size() || argument.at(i) != QLatin1Char('%'))
            return std::nullopt;
        expanded += QLatin1Char('%');
    }
    return expanded;
}

// Splits an unescaped Exec value into arguments: quoted arguments lose their quotes and
// backslashes, then %% becomes %. A reserved character outside quotes, an unescaped ", `, $ or a
// stray backslash inside them, a field code or an open quote gives nullopt.
static std::optional<QStringList> splitExec(const QString &exec)
{
    static const auto reserved = QStringLiteral("\t\n\"'\\><~|&;$*?#()`");
    static const auto escapable = QStringLiteral("\"`$\\");
    QStringList arguments;
    qsizetype i = 0;
    while (i < exec.size()) {
        if (exec.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        QString argument;
        if (exec.at(i) == QLatin1Char('"')) {
            for (++i;; ++i) {
                if (i == exec.size())
                    return std::nullopt;
                QChar c = exec.at(i);
                if (c == QLatin1Char('"'))
                    break;
                if (c == QLatin1Char('`') || c == QLatin1Char('$'))
                    return std::nullopt;
                if (c == QLatin1Char('\\')) {
                    if (++i == exec.size() || !escapable.contains(exec.at(i)))
                        return std::nullopt;
                    c = exec.at(i);
                }
                argument += c;
            }
            // Arguments are quoted whole: the closing quote ends the argument.
            if (++i < exec.size() && exec.at(i) != QLatin1Char(' '))
                return std::nullopt;
        } else {
            for (; i < exec.size() && exec.at(i) != QLatin1Char(' '); ++i) {
                if (reserved.contains(exec.at(i)) || exec.at(i).unicode() < 0x20)
                    return std::nullopt;
                argument += exec.at(i);
            }
        }
        const auto expanded = expandFieldCodes(argument);
        if (!expanded)
            return std::nullopt;
        arguments += *expanded;
    }
    return arguments;
}

std::optional<Registration> readRegistrationDocument(Backend backend, const QByteArray &content)
{
    if (backend == Backend::LaunchAgent) {
        const auto dict = readPlistDict(content);
        if (!dict || dict->value(QStringLiteral("Label")).typeId() != QMetaType::QString
            || dict->value(QStringLiteral("ProgramArguments")).typeId() != QMetaType::QStringList)
            return std::nullopt;
        return Registration{dict->value(QStringLiteral("Label")).toString(),
                            dict->value(QStringLiteral("ProgramArguments")).toStringList()};
    }
    const auto group = desktopEntryGroup(content);
    if (!group.contains(QStringLiteral("Name")) || !group.contains(QStringLiteral("Exec")))
        return std::nullopt;
    const auto name = unescapeString(group.value(QStringLiteral("Name")));
    const auto exec = unescapeString(group.value(QStringLiteral("Exec")));
    const auto command = exec ? splitExec(*exec) : std::nullopt;
    if (!name || !command)
        return std::nullopt;
    return Registration{*name, *command};
}

} // namespace fennory
