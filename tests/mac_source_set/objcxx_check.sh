#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# objcxx_check.sh SOURCE.mm [-I... -D...]: compiles SOURCE for errors only, as the Mac build
# compiles it (Objective-C++ under ARC, with blocks), with clang against GNUstep's Foundation and
# AppKit headers and, in apple/, our declarations of what GNUstep lacks. Qt's headers are told
# they are on a Mac (Q_OS_DARWIN, Q_OS_MACOS), so that QString and QByteArray declare their
# NSString and NSData conversions. Warnings count as errors: a message or an @selector that no
# interface declares, a pointer of the wrong type and an object passed through a C pointer
# without a bridge are mistakes here.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source=$1
shift
[ -d /usr/include/GNUstep/AppKit ] || { echo "objcxx_check: GNUstep's headers are missing (libgnustep-gui-dev)" >&2; exit 1; }
exec clang++ -fsyntax-only -x objective-c++ -std=c++20 -fobjc-arc -fblocks -fobjc-runtime=gnustep-2.0 \
  -fobjc-exceptions -Wall -Wextra -Wundeclared-selector -Werror -Wno-unused-parameter \
  -DGNUSTEP -DGNUSTEP_BASE_LIBRARY=1 -DGNU_GUI_LIBRARY=1 -D_NATIVE_OBJC_EXCEPTIONS \
  -DQ_OS_DARWIN -DQ_OS_MACOS \
  -isystem "$here/apple" -isystem /usr/include/GNUstep -idirafter "$(gcc -print-file-name=include)" \
  "$@" "$source"
