// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtGlobal>

#include <chrono>
#include <limits>
#include <memory>

namespace fennory {

// Rings once, from the event loop, when the clock that made it reaches its time. Destroying it
// before then cancels it.
class ClockAlarm : public QObject
{
    Q_OBJECT
public:
    explicit ClockAlarm(qint64 dueMicros)
        : m_dueMicros(dueMicros)
    {
    }
    qint64 dueMicros() const { return m_dueMicros; }

Q_SIGNALS:
    void rang();

private:
    qint64 m_dueMicros;
};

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
    // An alarm for the moment monotonicMicroseconds() reaches `dueMicros`.
    virtual std::unique_ptr<ClockAlarm> alarmAt(qint64 dueMicros) const = 0;
};

class SystemClock : public Clock
{
public:
    qint64 nowMicroseconds() const override;
    qint64 monotonicMicroseconds() const override;
    std::unique_ptr<ClockAlarm> alarmAt(qint64 dueMicros) const override;
};

// The registered clock, or the system clock when none is registered.
const Clock &clock();

// A moment on the registered clock's monotonic time by which something has to be done.
class Deadline
{
public:
    static Deadline unbounded() { return Deadline(std::numeric_limits<qint64>::max()); }
    static Deadline after(std::chrono::milliseconds duration);

    bool isForever() const { return m_dueMicros == std::numeric_limits<qint64>::max(); }
    qint64 dueMicros() const { return m_dueMicros; }
    // What is left of it, never less than nothing.
    std::chrono::milliseconds remaining() const;

private:
    explicit Deadline(qint64 dueMicros)
        : m_dueMicros(dueMicros)
    {
    }
    qint64 m_dueMicros;
};

// Resumes after `duration` has passed on the registered clock.
QCoro::Task<> pauseFor(std::chrono::milliseconds duration);

} // namespace fennory
