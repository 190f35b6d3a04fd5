// SPDX-License-Identifier: MIT
#include "session_bus_probe.h"

// Nothing here uses a session bus.
bool keepSessionBusIfItAnswers(std::chrono::milliseconds)
{
    return true;
}
