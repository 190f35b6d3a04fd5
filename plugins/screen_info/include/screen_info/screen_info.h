// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

namespace fennory {

// One display, in the desktop's coordinates (device-independent pixels).
struct DisplayInfo
{
    QString name;
    QRect geometry;
    // The part not taken by panels and docks.
    QRect availableGeometry;
    qreal devicePixelRatio = 1.0;
    bool primary = false;

    bool operator==(const DisplayInfo &) const = default;
};

// The displays and where the pointer is, for placing windows and menus.
class ScreenInfo
{
public:
    virtual ~ScreenInfo() = default;
    virtual QCoro::Task<QList<DisplayInfo>> displays() = 0;
    virtual QCoro::Task<QPoint> cursorPosition() = 0;
};

} // namespace fennory
