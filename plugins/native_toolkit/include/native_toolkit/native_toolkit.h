// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>
#include <functional>

namespace fennory {

enum class Appearance { light, dark };

// What the application's widget toolkit takes from the desktop to match it: the light or dark
// appearance and the accent colour.
class NativeToolkit
{
public:
    virtual ~NativeToolkit() = default;

    // The appearance the desktop asks for now: the colour scheme it states, or where it states
    // none, the lightness of its palette.
    virtual QCoro::Task<Appearance> appearance() = 0;

    // From now on `changed` hears the appearance each time something may have changed it. Ends
    // once the desktop's stated preference has been read, so that appearance() is settled then.
    virtual QCoro::Task<> followAppearance(std::function<void(Appearance)> changed) = 0;
};

} // namespace fennory
