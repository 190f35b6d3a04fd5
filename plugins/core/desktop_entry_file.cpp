// SPDX-License-Identifier: MIT
#include "core/desktop_entry_file.h"

#include "core/bounded_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace fennory {

namespace {
QString unescapedValue(QStringView value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            text.append(value[i]);
            continue;
        }
        const QChar next = value[++i];
        if (next == QLatin1Char('s'))
            text.append(QLatin1Char(' '));
        else if (next == QLatin1Char('t'))
            text.append(QLatin1Char('\t'));
        else if (next == QLatin1Char('n'))
            text.append(QLatin1Char('\n'));
        else if (next == QLatin1Char('r'))
            text.append(QLatin1Char('\r'));
        else if (next == QLatin1Char('\\'))
            text.append(QLatin1Char('\\'));
        else
            text.append(QLatin1Char('\\')).append(next);
    }
    return text;
}

// `id` under `folder`: "a-b-c" may be a-b-c.desktop, a/b-c.desktop, a-b/c.desktop or a/b/c.desktop.
QString entryUnder(const QString &folder, const QString &id)
{
    // No part of an id is a hidden file or folder, nor "..".
    if (id.startsWith(QLatin1Char('.')))
        return {};
    const QString direct = folder + QLatin1Char('/') + id + QStringLiteral(".desktop");
    if (QFileInfo(direct).isFile())
        return direct;
    for (qsizetype dash = id.indexOf(QLatin1Char('-')); dash > 0; dash = id.indexOf(QLatin1Char('-'), dash + 1)) {
        const QString subfolder = folder + QLatin1Char('/') + id.left(dash);
        if (!QFileInfo(subfolder).isDir())
            continue;
        const QString found = entryUnder(subfolder, id.mid(dash + 1));
        if (!found.isEmpty())
            return found;
    }
    return {};
}
} // namespace

std::optional<DesktopEntryFile> readDesktopEntryFile(const QString &path, const QStringList &languages)
{
    // Desktop files are a few kilobytes; anything far larger is not one. A FIFO among them is
    // never waited on.
    constexpr qint64 largestEntry = 1 << 20;
    const FileRead read = readBoundedFile(path, largestEntry);
    if (read.state != FileState::open)
        return std::nullopt;
    DesktopEntryFile fields;
    // The localised names found, by their place in `languages`.
    QStringList localised(languages.size());
    bool inEntryGroup = false;
    for (const QByteArray &rawLine : read.content.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            if (inEntryGroup)
                break;
            inEntryGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inEntryGroup || equals <= 0)
            continue;
        const QStringView key = QStringView(line).left(equals).trimmed();
        const QString value = unescapedValue(QStringView(line).mid(equals + 1).trimmed());
        if (key == QLatin1String("Exec"))
            fields.exec = value;
        else if (key == QLatin1String("TryExec"))
            fields.tryExec = value;
        else if (key == QLatin1String("Hidden"))
            fields.hidden = value == QLatin1String("true");
        else if (key == QLatin1String("Icon"))
            fields.icon = value;
        else if (key == QLatin1String("Name"))
            fields.name = value;
        else if (key.startsWith(QLatin1String("Name[")) && key.endsWith(QLatin1Char(']'))) {
            const qsizetype at = languages.indexOf(key.mid(5, key.size() - 6).toString());
            if (at >= 0)
                localised[at] = value;
        }
    }
    for (const QString &name : std::as_const(localised)) {
        if (!name.isEmpty()) {
            fields.name = name;
            break;
        }
    }
    return fields;
}

QStringList applicationFolders()
{
    QStringList folders;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(data + QStringLiteral("/applications"));
    return folders;
}

QString desktopEntryPath(const QString &id, const QStringList &folders)
{
    // A file id names no folder of its own and never climbs out of one.
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return {};
    for (const QString &folder : folders) {
        const QString found = entryUnder(folder, id);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace fennory
