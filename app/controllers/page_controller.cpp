// SPDX-License-Identifier: MIT
#include "controllers/page_controller.h"

namespace fennory {

void PageNotifier::changePage(int page)
{
    m_state = Pages{page};
    Q_EMIT changed(m_state);
}

const Provider<std::shared_ptr<PageNotifier>> pageProvider{
    [](ProviderContainer &) { return std::make_shared<PageNotifier>(); }};

} // namespace fennory
