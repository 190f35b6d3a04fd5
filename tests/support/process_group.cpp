// SPDX-License-Identifier: MIT
#include "support/process_group.h"

#include <signal.h>
#include <unistd.h>

bool startInOwnGroup(QProcess &process, const QString &program, const QStringList &arguments, int waitMs)
{
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start();
    return process.waitForStarted(waitMs);
}

void stopProcessGroup(QProcess &process, int waitMs)
{
    const qint64 group = process.processId();
    if (process.state() == QProcess::NotRunning || group <= 0)
        return;
    ::kill(-static_cast<pid_t>(group), SIGTERM);
    if (!process.waitForFinished(waitMs)) {
        ::kill(-static_cast<pid_t>(group), SIGKILL);
        process.waitForFinished(waitMs);
    }
}
