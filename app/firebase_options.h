// SPDX-License-Identifier: MIT
#pragma once

#include "cloud_core/cloud_core.h"

namespace fennory {

// The cloud project of this build. Its values are given when the build is configured (the
// FENNORY_FIREBASE_* and FENNORY_ANALYTICS_API_SECRET cache variables) and never kept in the
// sources; a plain build names no project and works offline.
class DefaultFirebaseOptions
{
public:
    DefaultFirebaseOptions() = delete;
    static const FirebaseOptions currentPlatform;
};

} // namespace fennory
