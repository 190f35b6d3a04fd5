// SPDX-License-Identifier: MIT
// Stands in for host/mac/application_reopen.mm in the Mac source set: no Apple event reaches a
// program on Linux.
#include "application_reopen.h"

void onApplicationReopen(QObject *, std::function<void()>)
{
}
