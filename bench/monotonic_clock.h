// SPDX-License-Identifier: MIT
#pragma once

#include <ctime>

// CLOCK_MONOTONIC in nanoseconds, the clock clipboard-owner stamps its lines with.
inline long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}
