// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>

namespace fennory {

// Pauses or resumes cleaning: stores the state, which lasts across restarts, and shows it on the
// status-bar icon and in its menu when the icon is on.
QCoro::Task<> setCleaningPaused(bool paused);

// Cleans the clipboard now, at the user's request (the menu, the command line).
QCoro::Task<> cleanNow();

// Puts back the formatting of the latest cleaning, at the user's request (the menu, the
// command line, the cleaning's notification).
QCoro::Task<> restoreNow();

} // namespace fennory
