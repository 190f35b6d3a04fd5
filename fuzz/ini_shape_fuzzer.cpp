// SPDX-License-Identifier: MIT
// The settings file's shape check on any content: it must answer, and what it accepts is text
// QSettings reads without a NUL or a broken UTF-8 sequence.
#include "fuzz_input.h"
#include "ini_shape.h"

using namespace fennory;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content = fuzzBytes(data, size);
    if (looksLikeIni(content)) {
        FUZZ_REQUIRE(!content.contains('\0'));
        FUZZ_REQUIRE(QString::fromUtf8(content).toUtf8() == content);
    }
    return 0;
}
