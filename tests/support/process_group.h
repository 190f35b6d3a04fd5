// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QStringList>

// Helper programs run in process groups of their own, so that ending one also ends whatever it
// started, and a test never leaves one behind.

// Hang guard for starting and stopping a helper program.
inline constexpr int kHelperWaitMs = 15000;

// Starts `program` as the leader of a new group, its errors on ours; false when it did not start
// within `waitMs`.
bool startInOwnGroup(QProcess &process, const QString &program, const QStringList &arguments = {},
                     int waitMs = kHelperWaitMs);

// Ends the group `process` leads: SIGTERM, then SIGKILL when it has not ended within `waitMs`.
void stopProcessGroup(QProcess &process, int waitMs = kHelperWaitMs);
