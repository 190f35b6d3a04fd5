// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

namespace fennory {

// One entry of a status-bar menu: a plain item or a separator, without image, submenu or check mark.
struct StatusBarMenuItem
{
    enum class Kind { item, separator };

    Kind kind = Kind::item;
    QString text;
    bool enabled = true;

    bool operator==(const StatusBarMenuItem &) const = default;
};

// The icon as the application asks for it. `image` is a path among the program's assets; a
// template image is a mask that the status bar tints to suit itself.
struct StatusIconOptions
{
    QString image;
    bool isTemplate = false;
    QString title;
    QString toolTip;
};

// What the application does for a status-item event. The platform's convention decides (see
// StatusBarService::actionFor).
enum class StatusItemAction { nothing, openMenu, showWindow };

// The event the service sends when no status bar took the icon a while after it was asked for:
// the program then has no way back to its window but being started again.
inline const QString noHostEvent = QStringLiteral("no-host");

// The application's control of the main window, registered as the receiver of the service's
// window messages. No window message needs an answer from the application, so registering it is
// all there is to do.
class StatusBarWindowControl
{
public:
    virtual ~StatusBarWindowControl() = default;
};

// Takes the status item's events by name: "click" and "right-click", whatever else the status
// bar reports ("double-click", "middle-click"), and noHostEvent.
class StatusItemReceiver
{
public:
    virtual ~StatusItemReceiver() = default;
    virtual void onStatusItemEvent(const QString &eventName) = 0;
};

// Takes the selections made in menus the service built: which menu, and the entry's index in
// the list it was built from.
class StatusBarMenuReceiver
{
public:
    virtual ~StatusBarMenuReceiver() = default;
    virtual void onMenuItemSelected(int menuId, int index) = 0;
};

// The status-bar icon, its menu and the main window's visibility.
class StatusBarService
{
public:
    virtual ~StatusBarService() = default;

    // Each registration replaces the earlier receiver of its kind, which gets nothing more. The
    // service keeps the latest receivers alive.
    virtual void setWindowReceiver(std::shared_ptr<StatusBarWindowControl> control) = 0;
    virtual void setStatusItemReceiver(std::shared_ptr<StatusItemReceiver> receiver) = 0;
    virtual void setMenuReceiver(std::shared_ptr<StatusBarMenuReceiver> receiver) = 0;

    virtual QCoro::Task<> announceWindowControl() = 0;
    // Shows the icon; true when a status bar is there to show it.
    virtual QCoro::Task<bool> createIcon(StatusIconOptions options) = 0;
    virtual QCoro::Task<> removeIcon() = 0;
    // The text a status bar shows over the icon.
    virtual QCoro::Task<> setToolTip(QString toolTip) = 0;
    // Builds the menu `menuId` from `items`; its selections go to the menu receiver.
    virtual QCoro::Task<> buildMenu(int menuId, QList<StatusBarMenuItem> items) = 0;
    // Enables or disables the entry at `index` of the menu `menuId`, wherever it is shown.
    virtual QCoro::Task<> setMenuItemEnabled(int menuId, int index, bool enabled) = 0;
    // Makes the menu `menuId` the icon's context menu, the one popUpMenu() opens.
    virtual QCoro::Task<> attachMenu(int menuId) = 0;
    virtual QCoro::Task<> popUpMenu() = 0;

    virtual QCoro::Task<> showWindow() = 0;
    virtual QCoro::Task<> hideWindow() = 0;
    virtual QCoro::Task<> closeWindow() = 0;

    // What a status-item event asks of the application here: on macOS a click opens the menu
    // and a right click shows the window; panels elsewhere do the reverse.
    virtual StatusItemAction actionFor(const QString &eventName) const = 0;
};

} // namespace fennory
