// SPDX-License-Identifier: MIT
#include "core/debug_log.h"

#include <cstdio>

Q_LOGGING_CATEGORY(lcDebugLog, "fennory")
Q_LOGGING_CATEGORY(lcPlatform, "fennory.platform")

namespace fennory {

void debugLog(const QString &line)
{
    qCInfo(lcDebugLog).noquote() << line;
}

static void writeLine(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    const QByteArray text = message.toLocal8Bit();
    if (context.category && qstrcmp(context.category, lcDebugLog().categoryName()) != 0
        && qstrcmp(context.category, "default") != 0)
        std::fprintf(stderr, "%s: %s\n", context.category, text.constData());
    else
        std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
}

void installDebugLogHandler()
{
    qInstallMessageHandler(writeLine);
}

} // namespace fennory
