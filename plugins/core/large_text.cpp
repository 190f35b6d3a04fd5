// SPDX-License-Identifier: MIT
#include "core/large_text.h"

namespace fennory {

QCoro::Task<QByteArray> encodeUtf8(QString text)
{
    const qsizetype units = text.size();
    auto encode = [text = std::move(text)]() mutable { return std::exchange(text, QString()).toUtf8(); };
    QCoro::Task<QByteArray> encoding = workOnText(units, std::move(encode));
    co_return co_await std::move(encoding);
}

} // namespace fennory
