// SPDX-License-Identifier: MIT
#pragma once

#include "crash_reporting/crash_reporting.h"

namespace fennory {

// Keeps each fatal UI error as a JSON report of its own (time, version and build, operating
// system, description and stack trace) in a folder under the program's state folder, written
// atomically; only the newest reports are kept.
class LocalCrashReporting : public CrashReporting
{
public:
    static constexpr int kKeptReports = 20;

    // The folder under the program's state folder.
    static QString defaultFolder();

    // An empty folder keeps no reports, for a run without a home folder.
    explicit LocalCrashReporting(QString folder);
    void recordFatalUiError(UiError error) override;

private:
    void dropOldReports() const;

    QString m_folder;
    int m_recorded = 0;
};

} // namespace fennory
