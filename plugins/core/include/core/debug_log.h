// SPDX-License-Identifier: MIT
#pragma once

#include <QLoggingCategory>

// The developer console. Lines in `lcDebugLog` are the program's own sentences ("!!! ...",
// ">>> ...", "notification: false") and are printed verbatim; the other categories carry
// diagnostics and are printed with their category name in front. None of them may carry
// clipboard content or secrets.
Q_DECLARE_LOGGING_CATEGORY(lcDebugLog)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

namespace fennory {

// Writes one line of the developer console.
void debugLog(const QString &line);

// Installs the message handler the executable uses: verbatim debug-log lines, prefixed diagnostics.
void installDebugLogHandler();

} // namespace fennory
