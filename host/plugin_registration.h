// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

class QWidget;

namespace fennory {
class PluginRegistry;
class WidgetWindowService;
struct ClipboardRoute;
} // namespace fennory

// Registers every plugin, each once, in a fixed order: the host's platform plugins with the
// application's own three at their places, then the application-exit and launch-at-login
// facilities. Returns the window service, which the main window needs for its hidden-at-launch
// check. The clipboard backend follows `clipboardRoute`.
std::shared_ptr<fennory::WidgetWindowService> registerPlugins(fennory::PluginRegistry &registry, QWidget *mainWindow,
                                                              const fennory::ClipboardRoute &clipboardRoute);
