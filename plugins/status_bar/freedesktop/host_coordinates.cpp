// SPDX-License-Identifier: MIT
#include "host_coordinates.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace fennory {

// Qt scales a screen's size but keeps its origin where the system puts it.
static QRect deviceGeometry(const QScreen &screen)
{
    const QRect logical = screen.geometry();
    return QRect(logical.topLeft(), (QSizeF(logical.size()) * screen.devicePixelRatio()).toSize());
}

QPoint logicalPointOfHost(const QPoint &device)
{
    const QScreen *onScreen = QGuiApplication::primaryScreen();
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (deviceGeometry(*screen).contains(device)) {
            onScreen = screen;
            break;
        }
    }
    if (!onScreen)
        return device;
    const QPoint origin = onScreen->geometry().topLeft();
    return origin + (QPointF(device - origin) / onScreen->devicePixelRatio()).toPoint();
}

} // namespace fennory
