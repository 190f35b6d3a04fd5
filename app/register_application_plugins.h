// SPDX-License-Identifier: MIT
#pragma once

namespace fennory {

class PluginRegistry;

// The application's own implementations of the clipboard reader and writer, the preferences
// store and the URL opener, each registered by the host at its place in the plugin order. Each
// registration is guarded on its own: a failure is logged and the others still run.
void registerRichClipboard(PluginRegistry &registry);
void registerPreferences(PluginRegistry &registry);
void registerUrlOpener(PluginRegistry &registry);

} // namespace fennory
