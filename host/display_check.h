// SPDX-License-Identifier: MIT
#pragma once

// Checks that a display can be opened for the platform Qt will choose. Without one, Qt would
// abort; this writes one line on standard error instead and returns false. Each platform's
// folder defines it.
bool displayReachable();
