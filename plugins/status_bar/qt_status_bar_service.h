// SPDX-License-Identifier: MIT
#pragma once

#include "core/window_reference.h"
#include "status_bar/status_bar_service.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <map>
#include <optional>

namespace fennory {

class PlatformStatusItem;

// The status-bar icon: our own StatusNotifierItem on the session bus (PlatformStatusItem)
// and, while no StatusNotifierWatcher is there, also QSystemTrayIcon as an XEmbed tray icon
// (Qt looks for a watcher once per process; without one it docks into an XEmbed tray, also one
// that starts later). When a watcher appears the item registers with it and the XEmbed icon
// goes, so a panel offering both kinds shows one icon. On macOS only QSystemTrayIcon is used.
//
// The menu is never handed to Qt as the icon's context menu: Qt would open it by itself on a
// right click, whatever the platform's convention. StatusNotifier hosts draw the exported copy
// of the attached menu; popUpMenu opens it as a popup at the icon (XEmbed, macOS) or at the
// point the host gave (ContextMenu). Which click does what is the platform's (actionFor).
//
// When neither kind of status bar is there a while after the icon was asked for, it says so in
// the log and sends noHostEvent.
class QtStatusBarService : public QObject, public StatusBarService
{
    Q_OBJECT
public:
    // `mainWindow` outlives the Qt objects made here: the icon and the menus are its children,
    // so they are gone before the application object.
    // How long a status bar may take to appear, as when the panel starts with the session.
    static constexpr std::chrono::milliseconds defaultHostWait{15000};

    explicit QtStatusBarService(QWidget *mainWindow, std::chrono::milliseconds hostWait = defaultHostWait);

    void setWindowReceiver(std::shared_ptr<StatusBarWindowControl> control) override;
    void setStatusItemReceiver(std::shared_ptr<StatusItemReceiver> receiver) override;
    void setMenuReceiver(std::shared_ptr<StatusBarMenuReceiver> receiver) override;

    QCoro::Task<> announceWindowControl() override;
    QCoro::Task<bool> createIcon(StatusIconOptions options) override;
    QCoro::Task<> removeIcon() override;
    QCoro::Task<> setToolTip(QString toolTip) override;
    QCoro::Task<> buildMenu(int menuId, QList<StatusBarMenuItem> items) override;
    QCoro::Task<> setMenuItemEnabled(int menuId, int index, bool enabled) override;
    QCoro::Task<> attachMenu(int menuId) override;
    QCoro::Task<> popUpMenu() override;

    QCoro::Task<> showWindow() override;
    QCoro::Task<> hideWindow() override;
    QCoro::Task<> closeWindow() override;
    StatusItemAction actionFor(const QString &eventName) const override;

private:
    QWidget &window();
    void deliverActivation(QSystemTrayIcon::ActivationReason reason);
    // `anchor`: where the event happened on screen, which a menu it opens is placed at.
    void deliverEvent(const QString &eventName, std::optional<QRect> anchor);
    void checkForHost();
    void deliverSelection(int menuId, int index);

    WindowReference<QWidget> m_mainWindow;
    QPointer<QSystemTrayIcon> m_icon;
    PlatformStatusItem *m_platformItem;
    std::map<int, QPointer<QMenu>> m_menus;
    QPointer<QMenu> m_attachedMenu;
    std::optional<QRect> m_menuAnchor;
    QString m_toolTip;
    QTimer m_hostWait;
    std::shared_ptr<StatusBarWindowControl> m_windowControl;
    std::shared_ptr<StatusItemReceiver> m_statusItemReceiver;
    std::shared_ptr<StatusBarMenuReceiver> m_menuReceiver;
};

} // namespace fennory
