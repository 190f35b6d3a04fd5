// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace fennory {

// An error the UI toolkit caught while running the program's own event, paint or timer code.
struct UiError
{
    QString description;
    QStringList stackTrace;
};

// Crash reporting of the default cloud application.
class CrashReporting
{
public:
    virtual ~CrashReporting() = default;
    // Presents `error` as the toolkit does and records it as a fatal crash of the UI. Never
    // throws: it runs inside the toolkit's error handling, and the program goes on running.
    virtual void recordFatalUiError(UiError error) = 0;
};

} // namespace fennory
