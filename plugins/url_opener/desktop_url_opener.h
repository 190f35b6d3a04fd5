// SPDX-License-Identifier: MIT
#pragma once

#include "url_opener/url_opener.h"

namespace fennory {

// Hands web addresses to the desktop's browser. Addresses arrive from the network, so only
// http and https with a host are opened; a file or script address would run or reveal local things.
class DesktopUrlOpener : public UrlOpener
{
public:
    QCoro::Task<bool> canOpen(QUrl url) override;
    QCoro::Task<bool> open(QUrl url) override;
};

} // namespace fennory
