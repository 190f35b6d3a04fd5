// SPDX-License-Identifier: MIT
#include "qt_screen_info.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace fennory {

QCoro::Task<QList<DisplayInfo>> QtScreenInfo::displays()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    QList<DisplayInfo> found;
    for (const QScreen *screen : QGuiApplication::screens())
        found.append({screen->name(), screen->geometry(), screen->availableGeometry(), screen->devicePixelRatio(),
                      screen == primary});
    co_return found;
}

QCoro::Task<QPoint> QtScreenInfo::cursorPosition()
{
    co_return QCursor::pos();
}

} // namespace fennory
