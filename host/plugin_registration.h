// SPDX-License-Identifier: MIT
#pragma once

class MainAppWindow;

namespace fennory {
class PluginRegistry;
}

// Registers every plugin, each once, in a fixed order: the host's platform plugins with the
// application's own three at their places, then the application-exit and launch-at-login
// facilities. Hands the window service to `mainWindow` for its hidden-at-launch check.
void registerPlugins(fennory::PluginRegistry &registry, MainAppWindow *mainWindow);
