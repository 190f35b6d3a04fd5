// SPDX-License-Identifier: MIT
#pragma once

namespace fennory {

class PluginRegistry;

// The application's own implementations of the clipboard reader, the preferences store and the
// URL opener. Each registration is guarded on its own: a failure is logged and the others run.
void registerApplicationPlugins(PluginRegistry &registry);

} // namespace fennory
