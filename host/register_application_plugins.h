// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/rich_clipboard.h"

#include <memory>

namespace fennory {

class PluginRegistry;

// The application's clipboard reader and writer (the host's clipboard backend, which also
// watches), and its own preferences store and URL opener, each registered by the host at its
// place in the plugin order. Each registration is guarded on its own: a failure is logged and
// the others still run.
void registerRichClipboard(PluginRegistry &registry, std::shared_ptr<RichClipboard> clipboard);
void registerPreferences(PluginRegistry &registry);
void registerUrlOpener(PluginRegistry &registry);

} // namespace fennory
