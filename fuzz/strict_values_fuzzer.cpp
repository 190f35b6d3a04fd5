// SPDX-License-Identifier: MIT
// The strict value parser against a reference: exactly an optional sign and ASCII digits in 64
// bits make an integer, exactly "true" and "false" a boolean.
#include "fuzz_input.h"
#include "strict_values.h"

#include <charconv>
#include <string_view>

using namespace fennory;

static std::optional<qint64> referenceInt(std::string_view text)
{
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    if (digits.empty())
        return std::nullopt;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    // from_chars takes a minus but no plus.
    const std::string_view number = text.front() == '+' ? text.substr(1) : text;
    qint64 value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const QString text = QString::fromUtf8(fuzzBytes(data, size));
    FUZZ_REQUIRE(parseStrictInt(text) == referenceInt(bytes));
    const std::optional<bool> flag = parseStrictBool(text);
    FUZZ_REQUIRE(flag.has_value() == (bytes == "true" || bytes == "false"));
    FUZZ_REQUIRE(!flag || *flag == (bytes == "true"));
    return 0;
}
