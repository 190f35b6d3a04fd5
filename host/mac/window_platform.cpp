// SPDX-License-Identifier: MIT
#include "window_platform.h"

#include "mac/main_app_window_mac.h"

#include <QWidget>

bool compositorRuns()
{
    return true;
}

bool windowKeepsToolBar()
{
    return true;
}

void styleMainWindow(QWidget *window)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
    // Qt's own words for the content under a transparent title bar, which it then keeps
    // through full screen; the style mask set below covers the Qt versions before them. The
    // layout still starts at the window's top, under the title bar, as it does without them.
    window->setWindowFlag(Qt::ExpandedClientAreaHint);
    window->setWindowFlag(Qt::NoTitleBarBackgroundHint);
    window->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
#endif
    mac::styleMainWindow(window);
}

void mainWindowHidden()
{
    mac::becomeAccessory();
}

void mainWindowShown()
{
    mac::becomeRegular();
}
