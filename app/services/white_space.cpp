// SPDX-License-Identifier: MIT
#include "services/white_space.h"

#include <algorithm>

namespace fennory {

bool isTrimmedWhiteSpace(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0009 && u <= 0x000D) || u == 0x0020 || u == 0x0085 || u == 0x00A0 || u == 0x1680
        || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F
        || u == 0x3000 || u == 0xFEFF;
}

QString trimWhiteSpace(QString text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmedWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && isTrimmedWhiteSpace(text[end - 1]))
        --end;
    if (end < text.size())
        text.truncate(end);
    if (begin > 0)
        text.remove(0, begin);
    return text;
}

bool isWhiteSpaceOnly(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), isTrimmedWhiteSpace);
}

} // namespace fennory
