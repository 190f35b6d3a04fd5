// SPDX-License-Identifier: MIT
#pragma once

#include "screen_info/screen_info.h"

namespace fennory {

// Displays from QScreen, the pointer from QCursor; both asked at each call, as displays come
// and go and the pointer moves.
class QtScreenInfo : public ScreenInfo
{
public:
    QCoro::Task<QList<DisplayInfo>> displays() override;
    QCoro::Task<QPoint> cursorPosition() override;
};

} // namespace fennory
