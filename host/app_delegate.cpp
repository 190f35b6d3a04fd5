// SPDX-License-Identifier: MIT
#include "app_delegate.h"

#include "application_reopen.h"
#include "main_app_window.h"

#include "application_exit/application_exit.h"
#include "bring_to_front.h"
#include "core/plugin_registry.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>


AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
    onApplicationReopen(this, [this] { reopen(); });
}

// A window of the user's: not a popup or tooltip, and not one the window manager leaves alone,
// such as the XEmbed status-bar icon, which is a top-level widget docked into the panel.
static bool isUserWindow(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop
        && !window->windowFlags().testFlag(Qt::BypassWindowManagerHint);
}

// The windows whose class is exactly MainAppWindow: a subclass's meta-object carries its own name.
static QWidgetList mainWindows()
{
    QWidgetList found;
    const char *mainClass = MainAppWindow::staticMetaObject.className();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qstrcmp(window->metaObject()->className(), mainClass) == 0)
            found.append(window);
    }
    return found;
}

void AppDelegate::reopen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    // An iconified window is out of sight: Qt still counts it as visible.
    if (std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *window) {
            return window->isVisible() && !window->isMinimized() && isUserWindow(window);
        }))
        return;
    for (QWidget *window : mainWindows())
        fennory::bringToFront(*window);
}

void AppDelegate::quit()
{
    // The same order as the status-bar menu's quit: the window goes, then the host ends.
    for (QWidget *window : mainWindows())
        window->close();
    fennory::platform<fennory::ApplicationExit>().request(fennory::quitRequest);
}
