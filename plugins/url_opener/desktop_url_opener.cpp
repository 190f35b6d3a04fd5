// SPDX-License-Identifier: MIT
#include "desktop_url_opener.h"

#include "core/debug_log.h"

#include <QDesktopServices>

namespace fennory {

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
