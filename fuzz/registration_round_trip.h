// SPDX-License-Identifier: MIT
#pragma once

#include "fuzz_input.h"
#include "registration_documents.h"
#include "registration_readers.h"

#include "core/platform_error.h"

// Fields as a configuration (name, executable, arguments...); every configuration the writer
// takes must read back the same through `backend`'s reader.
inline int registrationRoundTrip(const uint8_t *data, size_t size, fennory::Backend backend)
{
    using namespace fennory;
    const QStringList fields = fuzzFields(data, size);
    if (fields.size() < 2)
        return 0;
    const LaunchConfiguration configuration{fields.at(0), fields.at(1), fields.mid(2)};
    try {
        requireRegistrable(configuration, QStringLiteral("fuzz"));
    } catch (const PlatformError &) {
        return 0;
    }
    const QByteArray document = backend == Backend::LaunchAgent ? launchAgentDocument(configuration)
                                                                : autostartEntry(configuration);
    const std::optional<Registration> read = readRegistrationDocument(backend, document);
    FUZZ_REQUIRE(read.has_value());
    FUZZ_REQUIRE(read->name == configuration.appName);
    FUZZ_REQUIRE(read->command == QStringList{configuration.executablePath} + configuration.arguments);
    return 0;
}
