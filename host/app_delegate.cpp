// SPDX-License-Identifier: MIT
#include "app_delegate.h"

#include "main_app_window.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

#if defined(Q_OS_MACOS)
#include "mac/main_app_window_mac.h"
#endif

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
#if defined(Q_OS_MACOS)
    connect(qApp, &QGuiApplication::lastWindowClosed, this, [] { mac::becomeAccessory(); });
#endif
}

// A window of the user's: not a popup or tooltip, and not one the window manager leaves alone,
// such as the XEmbed status-bar icon, which is a top-level widget docked into the panel.
static bool isUserWindow(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop
        && !window->windowFlags().testFlag(Qt::BypassWindowManagerHint);
}

void AppDelegate::reopen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::any_of(windows.cbegin(), windows.cend(),
                    [](const QWidget *window) { return window->isVisible() && isUserWindow(window); }))
        return;
    const char *mainClass = MainAppWindow::staticMetaObject.className();
    for (QWidget *window : windows) {
        // The exact class: a subclass's meta-object carries its own name.
        if (qstrcmp(window->metaObject()->className(), mainClass) != 0)
            continue;
        window->setVisible(true);
        window->activateWindow();
        window->raise();
    }
}
