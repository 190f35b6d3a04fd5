// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

namespace fennory {

// Time as the program sees it; asked instead of the system so that tests can move time by hand.
class Clock
{
public:
    virtual ~Clock() = default;
    // Wall-clock time in microseconds since the epoch: for what is stored or sent.
    virtual qint64 nowMicroseconds() const = 0;
    // Microseconds on a clock that never steps (NTP, suspend, a manual change): for intervals
    // measured within this run.
    virtual qint64 monotonicMicroseconds() const = 0;
};

class SystemClock : public Clock
{
public:
    qint64 nowMicroseconds() const override;
    qint64 monotonicMicroseconds() const override;
};

// The registered clock, or the system clock when none is registered.
const Clock &clock();

} // namespace fennory
