// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>

namespace fennory {

// Finds the installed application an executable belongs to: the desktop entry whose Exec (or
// TryExec) starts that program. Its desktop file id is what Wayland compositors report as the
// application id, so an application left alone is one name on X11 and Wayland alike.
class DesktopEntries
{
public:
    // Searches the applications folders of $XDG_DATA_HOME, then those of $XDG_DATA_DIRS.
    DesktopEntries();
    // Searches `applicationFolders` instead, earlier ones first.
    explicit DesktopEntries(QStringList applicationFolders);

    // The desktop file id (its path under the folder, "/" as "-", without ".desktop") of the
    // entry that starts `executable` (a file name); empty when none does. Folders are read
    // again only when one of them has changed since the last reading.
    QString entryFor(const QString &executable);

private:
    void readWhenChanged();
    void readFolder(const QString &folder, QSet<QString> &seen);

    QStringList m_folders;
    QList<QDateTime> m_readAt;
    // Executable file name → desktop file ids that start it, in search order.
    QHash<QString, QStringList> m_entries;
};

// The file name of the program an Exec value starts, past an `env VAR=value` prefix; empty for
// a malformed value.
QString programOfExec(const QString &exec);

} // namespace fennory
