// SPDX-License-Identifier: MIT
#include "services/application_entries.h"

#include "core/desktop_entry_file.h"

#include <QFileInfo>
#include <QLocale>

namespace fennory {

namespace {
// The locale names a localised Name key may carry, most wanted first: "de_DE", "de".
QStringList userLanguages()
{
    const QString locale = QLocale::system().name();
    QStringList languages{locale};
    const qsizetype underscore = locale.indexOf(QLatin1Char('_'));
    if (underscore > 0)
        languages.append(locale.left(underscore));
    return languages;
}

QIcon iconNamed(const QString &icon)
{
    if (icon.isEmpty())
        return {};
    // Either a file or a name in the icon theme.
    if (QFileInfo(icon).isAbsolute())
        return QFileInfo(icon).isFile() ? QIcon(icon) : QIcon();
    return QIcon::fromTheme(icon);
}
} // namespace

ApplicationEntry applicationEntry(const QString &id)
{
    ApplicationEntry entry{id, id, {}};
    const QString path = desktopEntryPath(id, applicationFolders());
    if (path.isEmpty())
        return entry;
    const std::optional<DesktopEntryFile> file = readDesktopEntryFile(path, userLanguages());
    if (!file || file->hidden)
        return entry;
    if (!file->name.trimmed().isEmpty())
        entry.name = file->name.trimmed();
    entry.icon = iconNamed(file->icon);
    return entry;
}

} // namespace fennory
