// SPDX-License-Identifier: MIT
#pragma once

#include "core/window_reference.h"
#include "status_bar/status_bar_service.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <map>

namespace fennory {

class PlatformStatusItem;

// The status-bar icon: our own StatusNotifierItem on the session bus (PlatformStatusItem)
// and, while no StatusNotifierWatcher is there, also QSystemTrayIcon as an XEmbed tray icon
// (Qt looks for a watcher once per process; without one it docks into an XEmbed tray, also one
// that starts later). When a watcher appears the item registers with it and the XEmbed icon
// goes, so a panel offering both kinds shows one icon. On macOS only QSystemTrayIcon is used.
//
// The menu is never handed to Qt as the icon's context menu: Qt would open it by itself on an
// XEmbed right click, and an exported dbusmenu is opened by StatusNotifier hosts on a right
// click. The application opens it on a left click instead (popUpMenu), as a popup window at the
// pointer, and a right click only shows the main window. Hosts that show nothing but an exported
// menu and never send Activate (Ayatana application indicators) therefore offer no menu.
class QtStatusBarService : public QObject, public StatusBarService
{
    Q_OBJECT
public:
    // `mainWindow` outlives the Qt objects made here: the icon and the menus are its children,
    // so they are gone before the application object.
    explicit QtStatusBarService(QWidget *mainWindow);

    void setWindowReceiver(std::shared_ptr<StatusBarWindowControl> control) override;
    void setStatusItemReceiver(std::shared_ptr<StatusItemReceiver> receiver) override;
    void setMenuReceiver(std::shared_ptr<StatusBarMenuReceiver> receiver) override;

    QCoro::Task<> announceWindowControl() override;
    QCoro::Task<bool> createIcon(StatusIconOptions options) override;
    QCoro::Task<> removeIcon() override;
    QCoro::Task<> buildMenu(int menuId, QList<StatusBarMenuItem> items) override;
    QCoro::Task<> attachMenu(int menuId) override;
    QCoro::Task<> popUpMenu() override;

    QCoro::Task<> showWindow() override;
    QCoro::Task<> hideWindow() override;
    QCoro::Task<> closeWindow() override;

private:
    QWidget &window();
    void deliverActivation(QSystemTrayIcon::ActivationReason reason);
    void deliverEvent(const QString &eventName);
    void deliverSelection(int menuId, int index);

    WindowReference<QWidget> m_mainWindow;
    QPointer<QSystemTrayIcon> m_icon;
    PlatformStatusItem *m_platformItem;
    std::map<int, QPointer<QMenu>> m_menus;
    QPointer<QMenu> m_attachedMenu;
    std::shared_ptr<StatusBarWindowControl> m_windowControl;
    std::shared_ptr<StatusItemReceiver> m_statusItemReceiver;
    std::shared_ptr<StatusBarMenuReceiver> m_menuReceiver;
    bool m_reportedMissingHost = false;
};

} // namespace fennory
