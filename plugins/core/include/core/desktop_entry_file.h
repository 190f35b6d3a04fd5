// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace fennory {

// The keys of a desktop file's [Desktop Entry] group that Fennory reads, with the format's
// string escapes (\s, \t, \n, \r, \\) undone.
struct DesktopEntryFile
{
    // Name in the first of the asked languages the file has, else its plain Name.
    QString name;
    QString icon;
    QString exec;
    QString tryExec;
    bool hidden = false;
};

// Reads the desktop file at `path`; nothing when it cannot be read or is far larger than a
// desktop file is (1 MiB). `languages` are locale names, most wanted first ("de_DE", "de"): the
// localised Name keys looked for.
std::optional<DesktopEntryFile> readDesktopEntryFile(const QString &path, const QStringList &languages = {});

// The applications folders of $XDG_DATA_HOME, then those of $XDG_DATA_DIRS, also those not made
// yet.
QStringList applicationFolders();

// The file of the entry whose desktop file id is `id` (its path under an applications folder,
// "/" as "-", without ".desktop"), in the first of `folders` that has it; empty when none does.
QString desktopEntryPath(const QString &id, const QStringList &folders);

} // namespace fennory
