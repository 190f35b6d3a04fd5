// SPDX-License-Identifier: MIT
#include "url_opener/desktop_url_opener.h"

#include "core/debug_log.h"

#include <QDesktopServices>

namespace fennory {

static bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

QCoro::Task<bool> DesktopUrlOpener::canOpen(QUrl url)
{
    co_return isWebAddress(url);
}

QCoro::Task<bool> DesktopUrlOpener::open(QUrl url)
{
    if (!isWebAddress(url)) {
        qCWarning(lcPlatform) << "refusing to open an address that is not http or https";
        co_return false;
    }
    co_return QDesktopServices::openUrl(url);
}

} // namespace fennory
