// SPDX-License-Identifier: MIT
#include "core/clock.h"

#include "core/plugin_registry.h"

#include <QCoro/QCoroSignal>
#include <QTimer>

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

std::unique_ptr<ClockAlarm> SystemClock::alarmAt(qint64 dueMicros) const
{
    auto alarm = std::make_unique<ClockAlarm>(dueMicros);
    // Rounded up, so that the alarm never rings before its time.
    const qint64 waitMs = (std::max<qint64>(0, dueMicros - monotonicMicroseconds()) + 999) / 1000;
    auto *timer = new QTimer(alarm.get());
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, alarm.get(), &ClockAlarm::rang);
    timer->start(std::chrono::milliseconds(std::min<qint64>(waitMs, std::numeric_limits<int>::max())));
    return alarm;
}

const Clock &clock()
{
    static const SystemClock system;
    auto &registry = PluginRegistry::instance();
    if (registry.has<Clock>())
        return registry.get<Clock>();
    return system;
}

Deadline Deadline::after(std::chrono::milliseconds duration)
{
    const qint64 now = clock().monotonicMicroseconds();
    const qint64 micros = qint64(duration.count()) * 1000;
    if (micros >= std::numeric_limits<qint64>::max() - now)
        return unbounded();
    return Deadline(now + micros);
}

std::chrono::milliseconds Deadline::remaining() const
{
    if (isForever())
        return std::chrono::milliseconds::max();
    return std::chrono::milliseconds(std::max<qint64>(0, m_dueMicros - clock().monotonicMicroseconds()) / 1000);
}

QCoro::Task<> pauseFor(std::chrono::milliseconds duration)
{
    const Clock &time = clock();
    const std::unique_ptr<ClockAlarm> alarm = time.alarmAt(time.monotonicMicroseconds() + qint64(duration.count()) * 1000);
    co_await qCoro(alarm.get(), &ClockAlarm::rang);
}

} // namespace fennory
