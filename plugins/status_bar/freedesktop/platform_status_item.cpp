// SPDX-License-Identifier: MIT
#include "platform_status_item.h"

#include "bring_to_front.h"
#include "panel_icon.h"
#include "status_notifier_item.h"

#include <QGuiApplication>
#include <QPixmap>
#include <utility>

namespace fennory {

static bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Only macOS tints a template to suit its menu bar; here it would stay black.
static QImage shownImage(const QImage &image, bool isTemplate)
{
    return isTemplate ? panelIcon(image) : image;
}

QIcon PlatformStatusItem::trayIcon(const QImage &image, bool isTemplate)
{
    return QIcon(QPixmap::fromImage(shownImage(image, isTemplate)));
}

// Panels here activate the program on a click and open its menu on a right click; hosts draw
// the exported menu themselves, so a right click reaches us only from hosts that do not
// (ContextMenu) and from an XEmbed tray. On Wayland our own menu cannot be placed at the icon:
// a popup needs a parent surface of ours, and the panel's is not, so it would open as a
// window of its own mid-screen. There the right click brings the window instead.
StatusItemAction PlatformStatusItem::actionFor(const QString &eventName)
{
    if (eventName == QLatin1String("click"))
        return StatusItemAction::showWindow;
    if (eventName == QLatin1String("right-click"))
        return onWayland() ? StatusItemAction::showWindow : StatusItemAction::openMenu;
    return StatusItemAction::nothing;
}

bool PlatformStatusItem::show(QWidget &window, const QImage &image, bool isTemplate)
{
    const QImage shown = shownImage(image, isTemplate);
    if (auto *item = qobject_cast<StatusNotifierItem *>(m_item)) {
        item->setIcon(shown);
        return StatusNotifierItem::watcherPresent();
    }
    auto *item = new StatusNotifierItem(QGuiApplication::applicationDisplayName(), shown, &window);
    item->setToolTip(m_toolTip);
    item->setMenu(m_menu);
    if (!item->publish()) {
        delete item;
        return false;
    }
    m_item = item;
    connect(item, &StatusNotifierItem::hostEvent, this, &PlatformStatusItem::hostEvent);
    connect(item, &StatusNotifierItem::hostAppeared, this, &PlatformStatusItem::hostAppeared);
    connect(item, &StatusNotifierItem::activationTokenProvided, this,
            [this](const QString &token) { m_activationToken = token; });
    return StatusNotifierItem::watcherPresent();
}

void PlatformStatusItem::remove()
{
    delete m_item;
}

bool PlatformStatusItem::hostPresent() const
{
    return StatusNotifierItem::watcherPresent();
}

void PlatformStatusItem::setToolTip(const QString &toolTip)
{
    m_toolTip = toolTip;
    if (auto *item = qobject_cast<StatusNotifierItem *>(m_item))
        item->setToolTip(toolTip);
}

void PlatformStatusItem::setMenu(QMenu *menu)
{
    m_menu = menu;
    if (auto *item = qobject_cast<StatusNotifierItem *>(m_item))
        item->setMenu(menu);
}

void PlatformStatusItem::raise(QWidget &window)
{
    // Qt's Wayland plugin hands this variable to xdg-activation when the window asks to be
    // activated, which the compositor grants only with a token. A token is good once.
    const QString token = std::exchange(m_activationToken, QString());
    const bool withToken = onWayland() && !token.isEmpty();
    if (withToken)
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    bringToFront(window);
    if (withToken)
        qunsetenv("XDG_ACTIVATION_TOKEN");
}

} // namespace fennory
