// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace fennory {

// Whether `c` is one of the white-space characters trimmed from cleaned text. Not
// QChar::isSpace: the set includes U+FEFF (a byte-order mark pasted from some editors) and
// leaves out U+180E, which Unicode no longer treats as white space.
bool isTrimmedWhiteSpace(QChar c);

// `text` without leading and trailing white space; inner white space and line breaks stay.
// Trimmed in place when the caller hands over the only reference: a large text is not copied.
QString trimWhiteSpace(QString text);

// Whether nothing would be left of `text` once trimmed (the empty text included). Stops at the
// first other character, so an ordinary text costs a look at its first characters.
bool isWhiteSpaceOnly(const QString &text);

} // namespace fennory
