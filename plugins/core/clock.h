// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

namespace fennory {

// Wall-clock time in microseconds since the epoch. Time-window logic asks this instead of the
// system so that tests can move time by hand.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual qint64 nowMicroseconds() const = 0;
};

class SystemClock : public Clock
{
public:
    qint64 nowMicroseconds() const override;
};

// The registered clock, or the system clock when none is registered.
const Clock &clock();

} // namespace fennory
