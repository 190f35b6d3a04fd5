// SPDX-License-Identifier: MIT
// The trim of cleaned text: it removes white space at both ends and nothing else.
#include "fuzz_input.h"
#include "services/white_space.h"

using namespace fennory;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // UTF-16 straight from the bytes, so that lone surrogates and every code unit occur.
    const QString text(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    const QString trimmed = trimWhiteSpace(text);
    FUZZ_REQUIRE(trimmed.isEmpty() || (!isTrimmedWhiteSpace(trimmed.front()) && !isTrimmedWhiteSpace(trimmed.back())));
    // What was cut is white space only, at either end.
    qsizetype begin = 0;
    while (begin < text.size() && isTrimmedWhiteSpace(text[begin]))
        ++begin;
    if (begin == text.size()) {
        FUZZ_REQUIRE(trimmed.isEmpty());
        return 0;
    }
    FUZZ_REQUIRE(text.mid(begin, trimmed.size()) == trimmed);
    for (qsizetype i = begin + trimmed.size(); i < text.size(); ++i)
        FUZZ_REQUIRE(isTrimmedWhiteSpace(text[i]));
    FUZZ_REQUIRE(trimWhiteSpace(trimmed) == trimmed);
    return 0;
}
