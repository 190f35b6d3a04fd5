// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <optional>

namespace fennory {

// Stored text to typed values, strictly: "true" or "false"; an optional sign and decimal digits
// that fit in 64 bits. Anything else is no value at all.
std::optional<bool> parseStrictBool(const QString &text);
std::optional<qint64> parseStrictInt(const QString &text);

} // namespace fennory
