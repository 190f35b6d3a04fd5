// SPDX-License-Identifier: MIT
#include "platform_status_item.h"

#include "panel_icon.h"
#include "status_notifier_item.h"

#include <QGuiApplication>
#include <QPixmap>

namespace fennory {

// Only macOS tints a template to suit its menu bar; here it would stay black.
static QImage shownImage(const QImage &image, bool isTemplate)
{
    return isTemplate ? panelIcon(image) : image;
}

QIcon PlatformStatusItem::trayIcon(const QImage &image, bool isTemplate)
{
    return QIcon(QPixmap::fromImage(shownImage(image, isTemplate)));
}

bool PlatformStatusItem::show(QWidget &window, const QImage &image, bool isTemplate)
{
    const QImage shown = shownImage(image, isTemplate);
    if (auto *item = qobject_cast<StatusNotifierItem *>(m_item)) {
        item->setIcon(shown);
        return StatusNotifierItem::watcherPresent();
    }
    auto *item = new StatusNotifierItem(QGuiApplication::applicationDisplayName(), shown, &window);
    if (!item->publish()) {
        delete item;
        return false;
    }
    m_item = item;
    connect(item, &StatusNotifierItem::hostEvent, this, &PlatformStatusItem::hostEvent);
    connect(item, &StatusNotifierItem::hostAppeared, this, &PlatformStatusItem::hostAppeared);
    return StatusNotifierItem::watcherPresent();
}

void PlatformStatusItem::remove()
{
    delete m_item;
}

} // namespace fennory
