// SPDX-License-Identifier: MIT
#pragma once

#include "window_service/window_service.h"

#include <QCoro/QCoroTask>

namespace fennory {

// The main window as start-up hands it to the window service.
WindowOptions mainWindowOptions();

// The application's entry point, run once by the host on the UI thread: the window service,
// the cloud project, the crash hook, the remote configuration, then the root. Completes once
// the root is mounted; an awaited step that fails ends it there.
QCoro::Task<> main();

} // namespace fennory
