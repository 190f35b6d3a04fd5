// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

// The program's command line: --help, --version and --quit. It is read before any display is
// opened, so that these answer anywhere, also without a graphical session.
//
// Returns the exit code when the command line has been answered and the program must end, or
// nothing when the program is to run.
std::optional<int> answerCommandLine(int argc, char *argv[]);
