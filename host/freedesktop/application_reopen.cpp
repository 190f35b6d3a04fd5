// SPDX-License-Identifier: MIT
#include "application_reopen.h"

// Freedesktop desktops start a second instance instead of asking the first to reopen.
void onApplicationReopen(QObject *, std::function<void()>)
{
}
