// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace fennory {

// Stands for a text in comparisons without holding it: its length in UTF-16 units and a 128-bit
// hash of those units. Two different texts sharing both is not a practical concern.
struct TextDigest
{
    qsizetype length = 0;
    QByteArray hash;

    friend bool operator==(const TextDigest &, const TextDigest &) = default;
};

TextDigest digestOf(const QString &text);

} // namespace fennory
