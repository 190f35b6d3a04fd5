// SPDX-License-Identifier: MIT
#pragma once

#include "native_toolkit/native_toolkit.h"

namespace fennory {

// The desktop's look as Qt's platform theme hands it to the application palette.
class QtNativeToolkit : public NativeToolkit
{
public:
    QCoro::Task<Appearance> appearance() override;
    QCoro::Task<QColor> accentColour() override;
};

} // namespace fennory
