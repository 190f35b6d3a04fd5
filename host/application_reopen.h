// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QObject;

// Calls `reopen` whenever the desktop asks the running application to reopen, for as long as
// `context` lives: on macOS when the user clicks its Dock icon or opens it again from the
// Finder. Elsewhere a second launch asks instead, through SingleInstance, and this does nothing.
// Each platform's folder defines it.
void onApplicationReopen(QObject *context, std::function<void()> reopen);
