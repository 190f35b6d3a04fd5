// SPDX-License-Identifier: MIT
#pragma once

class MainAppWindow;

namespace fennory {
class PluginRegistry;
struct ClipboardRoute;
} // namespace fennory

// Registers every plugin, each once, in a fixed order: the host's platform plugins with the
// application's own three at their places, then the application-exit and launch-at-login
// facilities. Hands the window service to `mainWindow` for its hidden-at-launch check. The
// clipboard backend follows `clipboardRoute`.
void registerPlugins(fennory::PluginRegistry &registry, MainAppWindow *mainWindow,
                     const fennory::ClipboardRoute &clipboardRoute);
