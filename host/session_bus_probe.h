// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

// Qt connects to the session bus synchronously and without a time limit, from places we do not
// control (the accessibility bridge, the tray). A bus that takes the connection and never
// answers would hold start-up for good. Before the application object exists, this asks the
// bus named by DBUS_SESSION_BUS_ADDRESS to begin a connection; when no answer comes within
// `deadline`, it points that variable at a socket that refuses at once, so that every later use
// of the bus fails quickly, says so in one log line and answers false. Buses reached by other
// transports than a Unix socket, and buses that refuse or are absent, are left as they are.
// On macOS, where nothing uses a session bus, it only answers true.
bool keepSessionBusIfItAnswers(std::chrono::milliseconds deadline);
