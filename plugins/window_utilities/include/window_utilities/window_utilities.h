// SPDX-License-Identifier: MIT
#pragma once

#include "native_toolkit/native_toolkit.h"

#include <QCoro/QCoroTask>

namespace fennory {

struct WindowState
{
    bool visible = false;
    // Holds the keyboard focus.
    bool active = false;
    bool fullScreen = false;

    bool operator==(const WindowState &) const = default;
};

// The main window as it stands now: its state and the appearance it is drawn in.
class WindowUtilities
{
public:
    virtual ~WindowUtilities() = default;
    virtual QCoro::Task<WindowState> state() = 0;
    virtual QCoro::Task<Appearance> appearance() = 0;
};

} // namespace fennory
