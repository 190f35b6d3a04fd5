// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <sys/types.h>

// The user id of the process at the other end of a connected local socket, as the kernel
// recorded it (SO_PEERCRED on Linux, getpeereid elsewhere); nothing when it cannot be had.
std::optional<uid_t> peerUserId(int socketDescriptor);
