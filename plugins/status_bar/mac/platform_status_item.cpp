// SPDX-License-Identifier: MIT
#include "platform_status_item.h"

#include "bring_to_front.h"

#include <QPixmap>

namespace fennory {

// The menu bar tints a template image to suit its appearance.
QIcon PlatformStatusItem::trayIcon(const QImage &image, bool isTemplate)
{
    QIcon icon(QPixmap::fromImage(image));
    icon.setIsMask(isTemplate);
    return icon;
}

// A click opens the menu, as menu-bar items do; a right click brings the window.
StatusItemAction PlatformStatusItem::actionFor(const QString &eventName)
{
    if (eventName == QLatin1String("click"))
        return StatusItemAction::openMenu;
    if (eventName == QLatin1String("right-click"))
        return StatusItemAction::showWindow;
    return StatusItemAction::nothing;
}

// Qt's status item is the native one: there is no second item to show.
bool PlatformStatusItem::show(QWidget &, const QImage &, bool)
{
    return false;
}

void PlatformStatusItem::remove()
{
}

bool PlatformStatusItem::hostPresent() const
{
    return false;
}

void PlatformStatusItem::setToolTip(const QString &toolTip)
{
    m_toolTip = toolTip;
}

void PlatformStatusItem::setMenu(QMenu *menu)
{
    m_menu = menu;
}

void PlatformStatusItem::raise(QWidget &window)
{
    bringToFront(window);
}

} // namespace fennory
