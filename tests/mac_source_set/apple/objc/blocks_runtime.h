// SPDX-License-Identifier: MIT
// GNUstep's headers include the blocks runtime's header whenever the compiler has blocks; Debian
// builds GNUstep for GCC's Objective-C runtime, which has none. The two functions of the runtime
// as Apple documents them (Block_copy and Block_release are macros over them); only declared,
// since the check compiles and never links.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif
void *_Block_copy(const void *block);
void _Block_release(const void *block);
#ifdef __cplusplus
}
#endif
