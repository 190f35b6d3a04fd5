// SPDX-License-Identifier: MIT
// Qt's headers include this beside Availability.h on a Mac; nothing in our sources reads it.
// Left without the older MAC_OS_X_VERSION_* names on purpose: GNUstep's headers would read
// them as their own API level.
#pragma once
