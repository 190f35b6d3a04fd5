// SPDX-License-Identifier: MIT
#pragma once

namespace fennory {

// The page the main window shows: 0 is About, 1 is Settings.
struct Pages
{
    int page = 0;
};

} // namespace fennory
