// SPDX-License-Identifier: MIT
#include "tiling_desktop.h"

#include <QStringList>

#include <array>
#include <utility>

namespace fennory {

QString tilingDesktop(const QProcessEnvironment &environment)
{
    // The socket each one names to the programs it starts.
    static const std::array<std::pair<const char *, const char *>, 4> sockets{{
        {"SWAYSOCK", "sway"}, {"HYPRLAND_INSTANCE_SIGNATURE", "Hyprland"}, {"NIRI_SOCKET", "niri"}, {"I3SOCK", "i3"}}};
    for (const auto &[variable, name] : sockets) {
        if (!environment.value(QLatin1String(variable)).isEmpty())
            return QLatin1String(name);
    }
    static const QStringList tiling{QStringLiteral("sway"), QStringLiteral("Hyprland"), QStringLiteral("river"),
                                    QStringLiteral("niri"), QStringLiteral("i3")};
    const QStringList desktops = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':'));
    for (const QString &desktop : desktops) {
        for (const QString &name : tiling) {
            if (desktop.compare(name, Qt::CaseInsensitive) == 0)
                return name;
        }
    }
    return {};
}

} // namespace fennory
