// SPDX-License-Identifier: MIT
// The two Apple event codes the reopen handler names, from Apple's Apple Event Manager
// reference: the core suite's class 'aevt' and its reopen event 'rapp'. GNUstep has no
// CoreServices.
#pragma once

#include <stdint.h>

enum : uint32_t {
    kCoreEventClass = 'aevt',
    kAEReopenApplication = 'rapp',
};
