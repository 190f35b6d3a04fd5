// SPDX-License-Identifier: MIT
#include "bring_to_front.h"

#include <QWidget>

namespace fennory {

void showRestored(QWidget &window)
{
    // Leaving the minimised state maps the window again; the window manager then makes it normal.
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
}

void bringToFront(QWidget &window)
{
    showRestored(window);
    window.raise();
    window.activateWindow();
}

} // namespace fennory
