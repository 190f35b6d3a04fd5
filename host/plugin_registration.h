// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace fennory {
class PluginRegistry;
}

// Registers the platform plugins of this host, each once, in a fixed order.
void registerPlugins(fennory::PluginRegistry &registry, QWidget *mainWindow);
