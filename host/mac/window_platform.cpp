// SPDX-License-Identifier: MIT
#include "window_platform.h"

#include "mac/main_app_window_mac.h"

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
