// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

// The program's command line, read before any display is opened so that its own options answer
// anywhere, also without a graphical session: --help, --version, and --quit, --pause, --resume and
// --clean, which go to the running instance. Qt's own options
// (-platform, -display, -session and the others Qt documents) stay in place for the application
// object; -platform and -display are also set as QT_QPA_PLATFORM and DISPLAY, so that the
// display check and the clipboard route look where Qt will. Anything else ends the program with
// a message.
//
// Returns the exit code when the command line has been answered and the program must end, or
// nothing when the program is to run.
std::optional<int> answerCommandLine(int argc, char *argv[]);
