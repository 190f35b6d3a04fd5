// SPDX-License-Identifier: MIT
#include "services/system_tray.h"

#include "application_exit/application_exit.h"
#include "core/debug_log.h"
#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "services/analytics.h"
#include "services/notifications.h"
#include "services/cleaning_control.h"
#include "services/restore_point.h"
#include "services/setting_service.h"
#include "status_bar/status_bar_service.h"

#include <QCoreApplication>

#include <functional>
#include <utility>

namespace fennory {

namespace {

// The main window as the status bar drives it. None of its commands is waited for.
class WindowControl : public StatusBarWindowControl
{
public:
    // Registers the new control as the receiver of the service's window messages and announces it.
    static std::shared_ptr<const WindowControl> create()
    {
        auto control = std::make_shared<WindowControl>();
        StatusBarService &service = platform<StatusBarService>();
        service.setWindowReceiver(control);
        spawn(service.announceWindowControl(), "window control announcement");
        return control;
    }

    void show() const { spawn(platform<StatusBarService>().showWindow(), "show the main window"); }
    void hide() const { spawn(platform<StatusBarService>().hideWindow(), "hide the main window"); }
    void close() const { spawn(platform<StatusBarService>().closeWindow(), "close the main window"); }
};

// Handlers are plain functions returning the task of a named coroutine, never coroutines
// themselves: a capturing lambda coroutine would outlive its captures.
using EventHandler = std::function<QCoro::Task<>(QString eventName)>;
using SelectionHandler = std::function<QCoro::Task<>()>;

// The icon's end of the status bar. Events reaching it before it has a handler are dropped.
class StatusItem : public StatusItemReceiver
{
public:
    static std::shared_ptr<StatusItem> create()
    {
        auto item = std::make_shared<StatusItem>();
        platform<StatusBarService>().setStatusItemReceiver(item);
        return item;
    }

    void setEventHandler(EventHandler handler) { m_handler = std::move(handler); }

    void onStatusItemEvent(const QString &eventName) override
    {
        if (m_handler)
            spawn(m_handler(eventName), "status-bar event");
    }

private:
    EventHandler m_handler;
};

struct MenuEntry
{
    StatusBarMenuItem item;
    SelectionHandler onSelected; // none for a separator
    // Enabled only while there is a cleaning to restore.
    bool whileRestorable = false;
};

// A menu as the application knows it: the entries' handlers, found by the index the service
// reports. Selections from other menus are not its own and are ignored.
class Menu : public StatusBarMenuReceiver
{
public:
    explicit Menu(int id)
        : m_id(id)
    {
    }
    ~Menu() override { QObject::disconnect(m_restorable); }

    static std::shared_ptr<Menu> create()
    {
        static int lastId = 0;
        auto menu = std::make_shared<Menu>(++lastId);
        platform<StatusBarService>().setMenuReceiver(menu);
        return menu;
    }

    int id() const { return m_id; }

    // Keeps the handlers; returns the items the service builds the menu from.
    QList<StatusBarMenuItem> setEntries(const QList<MenuEntry> &entries)
    {
        QList<StatusBarMenuItem> items;
        m_handlers.clear();
        for (const MenuEntry &entry : entries) {
            if (entry.whileRestorable)
                followRestorePoint(int(items.size()));
            items.append(entry.item);
            m_handlers.append(entry.onSelected);
        }
        return items;
    }

    void onMenuItemSelected(int menuId, int index) override
    {
        if (menuId != m_id || index < 0 || index >= m_handlers.size() || !m_handlers.at(index))
            return;
        spawn(m_handlers.at(index)(), "status-bar menu selection");
    }

private:
    // Until this menu is replaced, the entry at `index` is enabled as the restore point comes and goes.
    void followRestorePoint(int index)
    {
        QObject::disconnect(m_restorable);
        m_restorable = QObject::connect(&RestorePoint::instance(), &RestorePoint::availabilityChanged,
                                        [id = m_id, index](bool available) {
                                            spawn(platform<StatusBarService>().setMenuItemEnabled(id, index, available),
                                                  "Restore Formatting entry");
                                        });
    }

    int m_id;
    QList<SelectionHandler> m_handlers;
    QMetaObject::Connection m_restorable;
};

using Window = std::shared_ptr<const WindowControl>;

QCoro::Task<> showSelected(Window window)
{
    window->show();
    spawn(Analytics::analyticsLogEvent(AnalyticsEventType::show_from_tray), "analytics");
    debugLog(QStringLiteral("Show the main window"));
    co_return;
}

QCoro::Task<> hideSelected(Window window)
{
    window->hide();
    spawn(Analytics::analyticsLogEvent(AnalyticsEventType::hide_from_tray), "analytics");
    debugLog(QStringLiteral("Hide the main window"));
    co_return;
}

QCoro::Task<> quitSelected(Window window)
{
    window->close();
    debugLog(QStringLiteral("Quit the application."));
    spawn(Analytics::analyticsLogEvent(AnalyticsEventType::quit_from_tray), "analytics");
    // Last: the host quits on a later turn, after the work started here.
    platform<ApplicationExit>().request(quitRequest);
    co_return;
}

QCoro::Task<> pauseSelected(bool paused)
{
    co_await setCleaningPaused(paused);
}

QList<MenuEntry> trayMenuEntries(const Window &window, bool paused)
{
    using Kind = StatusBarMenuItem::Kind;
    return {
        {{Kind::item, QCoreApplication::translate("StatusBarMenu", "Show"), true}, [window] { return showSelected(window); }},
        {{Kind::item, QCoreApplication::translate("StatusBarMenu", "Hide"), true}, [window] { return hideSelected(window); }},
        {{Kind::separator, QString(), true}, {}},
        {{Kind::item, QCoreApplication::translate("StatusBarMenu", "Clean Clipboard Now"), true},
         [] { return cleanNow(); }},
        {{Kind::item, QCoreApplication::translate("StatusBarMenu", "Restore Formatting"), RestorePoint::instance().available()},
         [] { return restoreNow(); },
         true},
        {{Kind::item,
          paused ? QCoreApplication::translate("StatusBarMenu", "Resume Cleaning")
                 : QCoreApplication::translate("StatusBarMenu", "Pause Cleaning"),
          true},
         [paused] { return pauseSelected(!paused); }},
        {{Kind::separator, QString(), true}, {}},
        {{Kind::item, QCoreApplication::translate("StatusBarMenu", "Quit Fennory"), true},
         [window] { return quitSelected(window); }},
    };
}

// The icon as it shows whether cleaning is paused: a badge, and a tooltip saying so.
StatusIconOptions iconOptions(bool paused)
{
    if (paused)
        return {QStringLiteral("assets/app_icon_paused.png"), true, QString(),
                QCoreApplication::translate("StatusBarMenu", "Fennory — paused")};
    return {QStringLiteral("assets/app_icon.png"), true, QString(), QStringLiteral("Fennory")};
}

QCoro::Task<> handleStatusItemEvent(Window window, QString eventName)
{
    debugLog(QStringLiteral("eventName: ") + eventName);
    if (eventName == noHostEvent) {
        // Once a run: the one trace of a program that shows nothing, not a note at every
        // change of the setting.
        static bool told = false;
        if (!std::exchange(told, true))
            spawn(notifyStatusBarMissing(), "status-bar notice");
        co_return;
    }
    switch (platform<StatusBarService>().actionFor(eventName)) {
    case StatusItemAction::openMenu: spawn(platform<StatusBarService>().popUpMenu(), "status-bar menu pop-up"); break;
    case StatusItemAction::showWindow: window->show(); break;
    case StatusItemAction::nothing: break;
    }
    co_return;
}

} // namespace

QCoro::Task<> initSystemTray(bool enable)
{
    const Window window = WindowControl::create();
    const std::shared_ptr<StatusItem> statusItem = StatusItem::create();
    if (!enable) {
        spawn(platform<StatusBarService>().removeIcon(), "status-bar icon removal");
        co_return;
    }

    const bool paused = co_await settingPaused();
    // Whether a status bar took the icon does not matter: the menu is set up all the same.
    co_await platform<StatusBarService>().createIcon(iconOptions(paused));
    const std::shared_ptr<Menu> menu = Menu::create();
    co_await platform<StatusBarService>().buildMenu(menu->id(), menu->setEntries(trayMenuEntries(window, paused)));
    co_await platform<StatusBarService>().attachMenu(menu->id());
    statusItem->setEventHandler([window](QString eventName) { return handleStatusItemEvent(window, std::move(eventName)); });
}

} // namespace fennory
