// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

// Collects the debug-log lines written while it lives (and still prints them).
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    int count(const QString &line) const;
    void clear();
};
