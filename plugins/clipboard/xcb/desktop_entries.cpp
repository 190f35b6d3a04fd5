// SPDX-License-Identifier: MIT
#include "desktop_entries.h"

#include "core/desktop_entry_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <utility>

namespace fennory {

// Programs that run under another executable than the one their entries start: LibreOffice's
// entries start the libreoffice script, whose program is soffice.bin.
static QString startedAs(const QString &executable)
{
    static const QHash<QString, QString> launchers{{QStringLiteral("soffice.bin"), QStringLiteral("libreoffice")}};
    return launchers.value(executable, executable);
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
    const QString program = startedAs(executable);
    const QStringList ids = m_entries.value(program);
    // Where several entries start one program, the one named after it is the program itself
    // (firefox-esr.desktop rather than a profile manager's entry; LibreOffice's start centre
    // rather than one of its modules, which all run in the one process).
    for (const QString &id : ids) {
        if (id.compare(program, Qt::CaseInsensitive) == 0
            || id.endsWith(QLatin1Char('.') + program, Qt::CaseInsensitive)
            || id.compare(program + QStringLiteral("-startcenter"), Qt::CaseInsensitive) == 0)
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
        const std::optional<DesktopEntryFile> fields = readDesktopEntryFile(path);
        if (!fields || fields->hidden)
            continue;
        QSet<QString> programs;
        for (const QString &program : {programOfExec(fields->exec), QFileInfo(fields->tryExec).fileName()}) {
            if (!program.isEmpty() && !isShell(program))
                programs.insert(program);
        }
        for (const QString &program : std::as_const(programs))
            m_entries[program].append(id);
    }
}

} // namespace fennory
