// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The input as bytes, without a copy.
inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input as UTF-8 fields separated by NUL bytes.
inline QStringList fuzzFields(const uint8_t *data, size_t size)
{
    QStringList fields;
    for (const QByteArray &field : fuzzBytes(data, size).split('\0'))
        fields += QString::fromUtf8(field);
    return fields;
}

// A broken property: reported, then the run stops so libFuzzer keeps the input.
#define FUZZ_REQUIRE(condition)                                                                    \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
