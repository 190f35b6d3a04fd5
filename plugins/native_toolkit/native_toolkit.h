// SPDX-License-Identifier: MIT
#pragma once

#include "native_toolkit/appearance.h"

#include <QColor>
#include <QCoro/QCoroTask>

namespace fennory {

// What the application's widget toolkit takes from the desktop to match it: the light or dark
// appearance and the accent colour. Read afresh at each call, so a theme change is seen at once.
class NativeToolkit
{
public:
    virtual ~NativeToolkit() = default;
    virtual QCoro::Task<Appearance> appearance() = 0;
    virtual QCoro::Task<QColor> accentColour() = 0;
};

} // namespace fennory
