// SPDX-License-Identifier: MIT
#include "qt_status_bar_service.h"

#include "core/debug_log.h"
#include "core/platform_error.h"
#include "platform_status_item.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QIcon>
#include <QPixmap>

namespace fennory {

static QString eventName(QSystemTrayIcon::ActivationReason reason)
{
    // Measured on Qt 6.4: a StatusNotifierItem Activate and an XEmbed left click arrive as
    // Trigger; ContextMenu and an XEmbed right click as Context.
    switch (reason) {
    case QSystemTrayIcon::Trigger: return QStringLiteral("click");
    case QSystemTrayIcon::Context: return QStringLiteral("right-click");
    case QSystemTrayIcon::DoubleClick: return QStringLiteral("double-click");
    case QSystemTrayIcon::MiddleClick: return QStringLiteral("middle-click");
    case QSystemTrayIcon::Unknown: break;
    }
    return QStringLiteral("unknown");
}

// Below `anchor` when the menu fits there on the anchor's screen, else above it (a panel at the
// bottom); QMenu keeps it inside the screen sideways.
static QPoint menuPosition(const QRect &anchor, const QSize &menu)
{
    const QScreen *screen = QGuiApplication::screenAt(anchor.center());
    if (!screen || anchor.bottom() + 1 + menu.height() <= screen->geometry().bottom() + 1)
        return anchor.bottomLeft() + QPoint(0, 1);
    return anchor.topLeft() - QPoint(0, menu.height());
}

QtStatusBarService::QtStatusBarService(QWidget *mainWindow, std::chrono::milliseconds hostWait)
    : m_mainWindow(mainWindow, QStringLiteral("status bar"))
    , m_platformItem(new PlatformStatusItem(this))
{
    m_hostWait.setSingleShot(true);
    m_hostWait.setInterval(hostWait);
    connect(&m_hostWait, &QTimer::timeout, this, &QtStatusBarService::checkForHost);
    connect(m_platformItem, &PlatformStatusItem::hostEvent, this,
            [this](const QString &eventName, const QPoint &position) {
                deliverEvent(eventName, QRect(position, QSize(1, 1)));
            });
    // A panel that starts later: its host takes the platform's item, and Qt's icon goes.
    connect(m_platformItem, &PlatformStatusItem::hostAppeared, this, [this] { delete m_icon; });
}

QWidget &QtStatusBarService::window()
{
    return *m_mainWindow;
}

void QtStatusBarService::setWindowReceiver(std::shared_ptr<StatusBarWindowControl> control)
{
    m_windowControl = std::move(control);
}

void QtStatusBarService::setStatusItemReceiver(std::shared_ptr<StatusItemReceiver> receiver)
{
    m_statusItemReceiver = std::move(receiver);
}

void QtStatusBarService::setMenuReceiver(std::shared_ptr<StatusBarMenuReceiver> receiver)
{
    m_menuReceiver = std::move(receiver);
}

QCoro::Task<> QtStatusBarService::announceWindowControl()
{
    // The main window was handed over at construction; there is nothing more to set up.
    co_return;
}

QCoro::Task<bool> QtStatusBarService::createIcon(StatusIconOptions options)
{
    const QPixmap image(QStringLiteral(":/") + options.image);
    if (image.isNull()) {
        qCWarning(lcPlatform).noquote() << "no status-bar image" << options.image;
        co_return false;
    }
    const bool hostAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    m_hostWait.start();
    m_toolTip = options.toolTip;
    m_platformItem->setToolTip(m_toolTip);
    if (m_platformItem->show(window(), image.toImage(), options.isTemplate)) {
        // The platform's own item is shown; Qt's icon beside it would be a second one.
        delete m_icon;
        co_return hostAvailable;
    }
    const QIcon icon = PlatformStatusItem::trayIcon(image.toImage(), options.isTemplate);
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(&window());
        connect(m_icon, &QSystemTrayIcon::activated, this, &QtStatusBarService::deliverActivation);
    }
    m_icon->setIcon(icon);
    // QSystemTrayIcon has no text beside the icon: a title has nowhere to go. StatusNotifier
    // hosts are given the application name as the item's title instead.
    m_icon->setToolTip(m_toolTip);
    m_icon->show();
    co_return hostAvailable;
}

QCoro::Task<> QtStatusBarService::removeIcon()
{
    m_hostWait.stop();
    delete m_icon;
    m_platformItem->remove();
    co_return;
}

QCoro::Task<> QtStatusBarService::setToolTip(QString toolTip)
{
    m_toolTip = toolTip;
    m_platformItem->setToolTip(toolTip);
    if (m_icon)
        m_icon->setToolTip(toolTip);
    co_return;
}

QCoro::Task<> QtStatusBarService::buildMenu(int menuId, QList<StatusBarMenuItem> items)
{
    // A menu is a window of its own, and windows do not take their parent's palette unless told
    // to: without this it would stay in the desktop's colours while the main window is dark.
    auto *menu = new QMenu;
    menu->setAttribute(Qt::WA_WindowPropagation);
    menu->setParent(&window(), menu->windowFlags());
    for (int index = 0; index < items.size(); ++index) {
        const StatusBarMenuItem &item = items.at(index);
        QAction *action = item.kind == StatusBarMenuItem::Kind::separator ? menu->addSeparator()
                                                                          : menu->addAction(item.text);
        action->setEnabled(item.enabled);
        connect(action, &QAction::triggered, this, [this, menuId, index] { deliverSelection(menuId, index); });
    }
    QPointer<QMenu> &slot = m_menus[menuId];
    if (slot)
        slot->deleteLater();
    slot = menu;
    co_return;
}

QCoro::Task<> QtStatusBarService::setMenuItemEnabled(int menuId, int index, bool enabled)
{
    // A menu already replaced has nothing to change; the exported menu follows the action.
    const auto found = m_menus.find(menuId);
    if (found != m_menus.end() && found->second && index >= 0 && index < found->second->actions().size())
        found->second->actions().at(index)->setEnabled(enabled);
    co_return;
}

QCoro::Task<> QtStatusBarService::attachMenu(int menuId)
{
    const auto found = m_menus.find(menuId);
    if (found == m_menus.end() || !found->second)
        throw PlatformError(QStringLiteral("attach status-bar menu"), QStringLiteral("menu %1 was not built").arg(menuId));
    m_attachedMenu = found->second;
    m_platformItem->setMenu(m_attachedMenu);
    // Menus built before this one are superseded by it.
    for (auto older = m_menus.begin(); older != found;) {
        if (older->second)
            older->second->deleteLater();
        older = m_menus.erase(older);
    }
    co_return;
}

QCoro::Task<> QtStatusBarService::popUpMenu()
{
    // At the place of the click that asked for it; without one, where the pointer is.
    if (m_attachedMenu)
        m_attachedMenu->popup(m_menuAnchor ? menuPosition(*m_menuAnchor, m_attachedMenu->sizeHint()) : QCursor::pos());
    co_return;
}

QCoro::Task<> QtStatusBarService::showWindow()
{
    m_platformItem->raise(window());
    co_return;
}

QCoro::Task<> QtStatusBarService::hideWindow()
{
    window().hide();
    co_return;
}

QCoro::Task<> QtStatusBarService::closeWindow()
{
    // The main window only hides on close; the program goes on in the background.
    window().close();
    co_return;
}

StatusItemAction QtStatusBarService::actionFor(const QString &eventName) const
{
    return PlatformStatusItem::actionFor(eventName);
}

void QtStatusBarService::deliverActivation(QSystemTrayIcon::ActivationReason reason)
{
    const QRect icon = m_icon ? m_icon->geometry() : QRect();
    deliverEvent(eventName(reason), icon.isEmpty() ? std::nullopt : std::optional(icon));
}

void QtStatusBarService::checkForHost()
{
    if (m_platformItem->hostPresent() || QSystemTrayIcon::isSystemTrayAvailable())
        return;
    qCInfo(lcPlatform) << "no status-bar host; start Fennory again to bring its window back";
    deliverEvent(noHostEvent, std::nullopt);
}

void QtStatusBarService::deliverEvent(const QString &name, std::optional<QRect> anchor)
{
    m_menuAnchor = anchor;
    // Held here: the receiver may be replaced while it handles the event.
    const std::shared_ptr<StatusItemReceiver> receiver = m_statusItemReceiver;
    if (receiver)
        receiver->onStatusItemEvent(name);
}

void QtStatusBarService::deliverSelection(int menuId, int index)
{
    const std::shared_ptr<StatusBarMenuReceiver> receiver = m_menuReceiver;
    if (receiver)
        receiver->onMenuItemSelected(menuId, index);
}

} // namespace fennory
