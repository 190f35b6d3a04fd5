// SPDX-License-Identifier: MIT
#include "services/text_digest.h"

#include <QCryptographicHash>

namespace fennory {

TextDigest digestOf(const QString &text)
{
    const QByteArrayView units(reinterpret_cast<const char *>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
    // BLAKE2b cut to 128 bits: Qt 6.4 has no 128-bit BLAKE2b, and BLAKE2b is the fastest of its hashes.
    return {text.size(), QCryptographicHash::hash(units, QCryptographicHash::Blake2b_256).first(16)};
}

} // namespace fennory
