// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace fennory {

// Starts a task without waiting for it. This is the only way the program discards a task:
// QCoro swallows an exception thrown in a task nobody awaits, so the task is awaited here and
// whatever escapes it is written to the debug log (the runtime's handler for uncaught errors).
void spawn(QCoro::Task<> task, const char *what);

// How many tasks started with spawn() have not finished yet. Lets a caller wait for the
// background work it set off rather than for a guessed number of event-loop turns.
int spawnedTasksRunning();

template<typename T>
void spawn(QCoro::Task<T> task, const char *what)
{
    spawn([](QCoro::Task<T> inner) -> QCoro::Task<> { co_await std::move(inner); }(std::move(task)), what);
}

} // namespace fennory
