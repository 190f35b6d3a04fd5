// SPDX-License-Identifier: MIT
#include "text_only.h"

#include <algorithm>

namespace fennory {

const QList<QByteArray> &textOnlyTypes()
{
    static const QList<QByteArray> types{
        "text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "STRING", "TEXT", "COMPOUND_TEXT",
        "TARGETS", "TIMESTAMP", "MULTIPLE", "SAVE_TARGETS"};
    return types;
}

bool offersOnlyText(const QList<QByteArray> &types)
{
    return std::all_of(types.cbegin(), types.cend(), [](const QByteArray &type) { return textOnlyTypes().contains(type); });
}

} // namespace fennory
