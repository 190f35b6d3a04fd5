// SPDX-License-Identifier: MIT
// Replaces GCC's objc/runtime.h, which GNUstep's headers include: its inline object_getClass
// reads a member of `id`, which clang's `id` has not. The types GNUstep's headers name and the
// runtime functions our sources call, as Apple's Objective-C Runtime reference declares them.
#pragma once

#include <objc/objc.h>

typedef struct objc_method *Method;
typedef struct objc_ivar *Ivar;

#ifdef __cplusplus
extern "C" {
#endif
// Adds a method to a class; NO when the class already has one of that name.
BOOL class_addMethod(Class cls, SEL name, IMP imp, const char *types);
// An implementation that calls the block with the receiver first, then the arguments.
IMP imp_implementationWithBlock(id block);
Class object_getClass(id object);
#ifdef __cplusplus
}
#endif
