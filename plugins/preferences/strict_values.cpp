// SPDX-License-Identifier: MIT
#include "strict_values.h"

namespace fennory {

std::optional<bool> parseStrictBool(const QString &text)
{
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<qint64> parseStrictInt(const QString &text)
{
    // QString::toLongLong alone would also take surrounding blanks.
    qsizetype digitsFrom = (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) ? 1 : 0;
    if (text.size() == digitsFrom)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return std::nullopt;
    }
    bool inRange = false;
    const qint64 value = text.toLongLong(&inRange, 10);
    if (!inRange)
        return std::nullopt;
    return value;
}

} // namespace fennory
