// SPDX-License-Identifier: MIT
#pragma once

#include <any>
#include <map>

namespace fennory {

class ProviderContainer;

// A value shared across the application: `create` computes it at its first read in a
// container, which then keeps it.
template<typename T>
struct Provider
{
    T (*create)(ProviderContainer &container);
};

// Holds the values of the providers read through it. The running program reads them through
// sharedState(); a test makes a container of its own for each run of the program it plays.
class ProviderContainer
{
public:
    template<typename T>
    T read(const Provider<T> &provider)
    {
        auto found = m_values.find(&provider);
        if (found == m_values.end())
            found = m_values.emplace(&provider, provider.create(*this)).first;
        return std::any_cast<T>(found->second);
    }

private:
    std::map<const void *, std::any> m_values;
};

// The program's container, kept until the process ends.
ProviderContainer &sharedState();

} // namespace fennory
