// SPDX-License-Identifier: MIT
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// For a C program: connects to the compositor WAYLAND_DISPLAY names through a SocketRelay that
// lasts as long as the process, and returns the end to give wl_display_connect_to_fd, or -1.
int socket_relay_connect_for_process(void);

#ifdef __cplusplus
}
#endif
