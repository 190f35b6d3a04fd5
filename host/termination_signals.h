// SPDX-License-Identifier: MIT
#pragma once

// Turns SIGINT, SIGTERM and SIGHUP into an orderly QCoreApplication::quit(), so that on the way out Qt
// hands the clipboard we own to the desktop's clipboard manager instead of losing it.
void quitOnTerminationSignals();
