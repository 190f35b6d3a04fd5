// SPDX-License-Identifier: MIT
#include "platform_status_item.h"

#include <QPixmap>

namespace fennory {

// The menu bar tints a template image to suit its appearance.
QIcon PlatformStatusItem::trayIcon(const QImage &image, bool isTemplate)
{
    QIcon icon(QPixmap::fromImage(image));
    icon.setIsMask(isTemplate);
    return icon;
}

// Qt's status item is the native one: there is no second item to show.
bool PlatformStatusItem::show(QWidget &, const QImage &, bool)
{
    return false;
}

void PlatformStatusItem::remove()
{
}

} // namespace fennory
