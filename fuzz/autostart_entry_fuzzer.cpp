// SPDX-License-Identifier: MIT
// The autostart entry's string escapes and Exec quoting, written and read back as a desktop
// reads them: the same name and the same arguments.
#include "registration_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return registrationRoundTrip(data, size, fennory::Backend::Autostart);
}
