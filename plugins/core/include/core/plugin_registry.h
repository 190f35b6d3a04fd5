// SPDX-License-Identifier: MIT
#pragma once

#include "core/platform_error.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <typeindex>

namespace fennory {

// The one way the application reaches the platform. The host registers each plugin once under
// its own key; the application looks a facility up by its interface type; tests register fakes.
class PluginRegistry
{
public:
    static PluginRegistry &instance();

    // Registers `implementation` as the facility `Interface`, recording `key` in registration
    // order. A second registration under the same key is refused: every plugin registers once.
    template<typename Interface>
    void add(const QString &key, std::shared_ptr<Interface> implementation)
    {
        if (m_keys.contains(key))
            throw PlatformError(QStringLiteral("register plugin"), key + QStringLiteral(" is already registered"));
        m_keys.append(key);
        m_facilities[std::type_index(typeid(Interface))] = std::move(implementation);
    }

    // Registers `implementation` as `Interface`, keyed by the interface itself: how tests put a
    // fake in place without naming the host's key for it.
    template<typename Interface>
    void add(std::shared_ptr<Interface> implementation)
    {
        add<Interface>(QString::fromUtf8(typeid(Interface).name()), std::move(implementation));
    }

    // The registered facility; a PlatformError when none is, so a missing plugin fails the one
    // call that needs it instead of the process.
    template<typename Interface>
    Interface &get() const
    {
        const auto found = m_facilities.find(std::type_index(typeid(Interface)));
        if (found == m_facilities.end())
            throw PlatformError(QStringLiteral("plugin lookup"),
                                QString::fromUtf8(typeid(Interface).name()) + QStringLiteral(" is not registered"));
        return *static_cast<Interface *>(found->second.get());
    }

    template<typename Interface>
    bool has() const
    {
        return m_facilities.contains(std::type_index(typeid(Interface)));
    }

    QStringList keys() const { return m_keys; }

    // Drops every registration; tests start each case from an empty registry.
    void clear();

private:
    QStringList m_keys;
    std::map<std::type_index, std::shared_ptr<void>> m_facilities;
};

template<typename Interface>
Interface &platform()
{
    return PluginRegistry::instance().get<Interface>();
}

} // namespace fennory
