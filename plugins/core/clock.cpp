// SPDX-License-Identifier: MIT
#include "core/clock.h"

#include "core/plugin_registry.h"

#include <chrono>

namespace fennory {

qint64 SystemClock::nowMicroseconds() const
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

qint64 SystemClock::monotonicMicroseconds() const
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

const Clock &clock()
{
    static const SystemClock system;
    auto &registry = PluginRegistry::instance();
    if (registry.has<Clock>())
        return registry.get<Clock>();
    return system;
}

} // namespace fennory
