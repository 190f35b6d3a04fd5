// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>
#include <QUrl>

namespace fennory {

// An http or https address with a host: the only kind handed to the system's opener.
inline bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual QCoro::Task<bool> canOpen(QUrl url) = 0;
    virtual QCoro::Task<bool> open(QUrl url) = 0;
};

} // namespace fennory
