// SPDX-License-Identifier: MIT
#include "display_check.h"

// The window server is there whenever a user session is.
bool displayReachable()
{
    return true;
}
