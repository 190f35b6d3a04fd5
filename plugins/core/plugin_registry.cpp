// SPDX-License-Identifier: MIT
#include "core/plugin_registry.h"

namespace fennory {

PluginRegistry &PluginRegistry::instance()
{
    static PluginRegistry registry;
    return registry;
}

void PluginRegistry::clear()
{
    m_keys.clear();
    m_facilities.clear();
}

} // namespace fennory
