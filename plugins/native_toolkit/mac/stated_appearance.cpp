// SPDX-License-Identifier: MIT
#include "stated_appearance.h"

namespace fennory {

// Qt's palette follows the system's light or dark appearance here.
QCoro::Task<> followStatedAppearance(QObject *, std::function<void(std::optional<Appearance>)>)
{
    co_return;
}

} // namespace fennory
