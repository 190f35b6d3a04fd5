// SPDX-License-Identifier: MIT
#include "controllers/provider_container.h"

namespace fennory {

ProviderContainer &sharedState()
{
    static ProviderContainer container;
    return container;
}

} // namespace fennory
