// SPDX-License-Identifier: MIT
// The launch agent property list, written and parsed back with QXmlStreamReader: the same label
// and the same program arguments.
#include "registration_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return registrationRoundTrip(data, size, fennory::Backend::LaunchAgent);
}
