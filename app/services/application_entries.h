// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QString>

namespace fennory {

// An application as the user knows it: the name and icon its desktop entry gives, for the id
// the clipboard backend names it by.
struct ApplicationEntry
{
    QString id;
    // The entry's name in the user's language; the id itself when no entry has that id (an
    // executable's name) or the entry has no name.
    QString name;
    // Empty when the entry names none or the icon theme has none of that name.
    QIcon icon;
};

// Looks `id` up among the installed desktop entries, afresh at each call.
ApplicationEntry applicationEntry(const QString &id);

} // namespace fennory
