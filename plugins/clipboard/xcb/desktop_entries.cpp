// SPDX-License-Identifier: MIT
#include "desktop_entries.h"

#include "core/bounded_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <utility>

namespace fennory {

// Every folder that may hold entries, also those not made yet: one made later is read then.
static QStringList applicationFolders()
{
    QStringList folders;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(data + QStringLiteral("/applications"));
    return folders;
}

DesktopEntries::DesktopEntries()
    : DesktopEntries(applicationFolders())
{
}

DesktopEntries::DesktopEntries(QStringList applicationFolders)
    : m_folders(std::move(applicationFolders))
{
}

QString DesktopEntries::entryFor(const QString &executable)
{
    if (executable.isEmpty())
        return {};
    readWhenChanged();
    const QStringList ids = m_entries.value(executable);
    // Where several entries start one program, the one named after it is the program itself
    // (firefox-esr.desktop rather than a profile manager's entry).
    for (const QString &id : ids) {
        if (id.compare(executable, Qt::CaseInsensitive) == 0
            || id.endsWith(QLatin1Char('.') + executable, Qt::CaseInsensitive))
            return id;
    }
    return ids.value(0);
}

void DesktopEntries::readWhenChanged()
{
    QList<QDateTime> modified;
    for (const QString &folder : std::as_const(m_folders))
        modified.append(QFileInfo(folder).lastModified());
    if (modified == m_readAt && !m_readAt.isEmpty())
        return;
    m_readAt = modified;
    m_entries.clear();
    // An id found in an earlier folder hides the same id further on, hidden or not: that is how
    // the user's own entries override the system's.
    QSet<QString> seen;
    for (const QString &folder : std::as_const(m_folders))
        readFolder(folder, seen);
}

// The value of the Desktop Entry group's keys this class reads, with the desktop file format's
// string escapes (\s, \t, \n, \r, \\) undone.
struct EntryFields
{
    QString exec;
    QString tryExec;
    bool hidden = false;
};

static QString unescapedValue(QStringView value)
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

static EntryFields readEntry(const QString &path)
{
    EntryFields fields;
    // Desktop files are a few kilobytes; anything far larger is not one. A FIFO among them is
    // never waited on.
    constexpr qint64 kLargestEntry = 1 << 20;
    const FileRead read = readBoundedFile(path, kLargestEntry);
    if (read.state != FileState::open)
        return fields;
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
    }
    return fields;
}

// The Exec value's arguments, with desktop files' double-quote quoting undone.
static QStringList execArguments(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool inArgument = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size())
                current.append(exec[++i]);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                current.append(c);
        } else if (c == QLatin1Char('"')) {
            quoted = inArgument = true;
        } else if (c.isSpace()) {
            if (inArgument)
                arguments.append(std::exchange(current, QString()));
            inArgument = false;
        } else {
            current.append(c);
            inArgument = true;
        }
    }
    if (quoted)
        return {};
    if (inArgument)
        arguments.append(current);
    return arguments;
}

QString programOfExec(const QString &exec)
{
    const QStringList arguments = execArguments(exec);
    qsizetype program = 0;
    if (program < arguments.size() && QFileInfo(arguments[program]).fileName() == QLatin1String("env")) {
        ++program;
        // Its variables and options; -u and -C take the argument after them.
        while (program < arguments.size()
               && (arguments[program].contains(QLatin1Char('=')) || arguments[program].startsWith(QLatin1Char('-')))) {
            if (arguments[program] == QLatin1String("-u") || arguments[program] == QLatin1String("-C"))
                ++program;
            ++program;
        }
    }
    if (program >= arguments.size())
        return {};
    return QFileInfo(arguments[program]).fileName();
}

// A shell line names no program of its own.
static bool isShell(const QString &program)
{
    static const QSet<QString> shells{QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("dash")};
    return shells.contains(program);
}

void DesktopEntries::readFolder(const QString &folder, QSet<QString> &seen)
{
    const QDir root(folder);
    QStringList paths;
    QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        paths.append(files.next());
    paths.sort();
    for (const QString &path : std::as_const(paths)) {
        QString id = root.relativeFilePath(path);
        id.chop(int(qstrlen(".desktop")));
        id.replace(QLatin1Char('/'), QLatin1Char('-'));
        if (seen.contains(id))
            continue;
        seen.insert(id);
        const EntryFields fields = readEntry(path);
        if (fields.hidden)
            continue;
        QSet<QString> programs;
        for (const QString &program : {programOfExec(fields.exec), QFileInfo(fields.tryExec).fileName()}) {
            if (!program.isEmpty() && !isShell(program))
                programs.insert(program);
        }
        for (const QString &program : std::as_const(programs))
            m_entries[program].append(id);
    }
}

} // namespace fennory
