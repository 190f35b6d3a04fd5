// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

namespace fennory {

// The length in UTF-16 units of clipboard HTML as it would be decoded: UTF-16 when it starts
// with a byte-order mark or looks like UTF-16 (browsers offer both), UTF-8 otherwise. Counted
// piecewise, so a large copy costs no decoded copy of it.
qsizetype htmlLength(const QByteArray &html);

} // namespace fennory
