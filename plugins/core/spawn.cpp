// SPDX-License-Identifier: MIT
#include "core/spawn.h"

#include "core/debug_log.h"

#include <exception>

namespace fennory {

static int g_running = 0;

int spawnedTasksRunning()
{
    return g_running;
}

static QCoro::Task<> guarded(QCoro::Task<> task, QString what)
{
    ++g_running;
    struct Finished
    {
        ~Finished() { --g_running; }
    } finished;
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("Unhandled error in %1: %2").arg(what, QString::fromUtf8(error.what())));
    } catch (...) {
        debugLog(QStringLiteral("Unhandled error in %1").arg(what));
    }
}

void spawn(QCoro::Task<> task, const char *what)
{
    // The guard never throws, and a discarded QCoro task runs on to completion and frees itself.
    guarded(std::move(task), QString::fromUtf8(what));
}

} // namespace fennory
