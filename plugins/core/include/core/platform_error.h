// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <stdexcept>

namespace fennory {

// A platform call that failed: which call, and why. Thrown out of plugin tasks; most callers
// let it end the handling in progress so that it reaches the uncaught-error handler (spawn).
class PlatformError : public std::runtime_error
{
public:
    PlatformError(const QString &call, const QString &reason)
        : std::runtime_error((call + QStringLiteral(": ") + reason).toStdString())
        , m_call(call)
        , m_reason(reason)
    {
    }

    QString call() const { return m_call; }
    QString reason() const { return m_reason; }

private:
    QString m_call;
    QString m_reason;
};

} // namespace fennory
