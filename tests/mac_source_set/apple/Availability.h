// SPDX-License-Identifier: MIT
// The SDK these declarations stand for, as Qt's headers ask it of a Mac build: macOS 15.4 (the
// newest calls the Mac sources make are from it), deployed to 10.15 as the bundle is. Apple's
// availability documentation gives each version as major * 10000 + minor * 100.
#pragma once

#define __MAC_10_6 100600
#define __MAC_10_15 101500
#define __MAC_11_0 110000
#define __MAC_14_0 140000
#define __MAC_15_4 150400
#define __MAC_OS_X_VERSION_MIN_REQUIRED __MAC_10_15
#define __MAC_OS_X_VERSION_MAX_ALLOWED __MAC_15_4
