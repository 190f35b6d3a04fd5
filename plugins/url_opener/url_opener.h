// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>
#include <QUrl>

namespace fennory {

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual QCoro::Task<bool> canOpen(QUrl url) = 0;
    virtual QCoro::Task<bool> open(QUrl url) = 0;
};

} // namespace fennory
