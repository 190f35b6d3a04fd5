// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace fennory {

// The host's end of the application-exit request ("SystemNavigator.pop"): the application asks,
// the host quits in order so that Qt can hand clipboard content we own to a clipboard manager.
class ApplicationExit
{
public:
    virtual ~ApplicationExit() = default;
    virtual void request(const QString &method) = 0;
};

// The request that ends the application.
inline const QString quitRequest = QStringLiteral("SystemNavigator.pop");

} // namespace fennory
