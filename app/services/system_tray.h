// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>

namespace fennory {

// Sets up the status-bar icon and its menu (`enable`), or removes the icon. Every call makes its
// own window control, status item and menu, each taking over from the one an earlier call made;
// calls do not wait for each other. Clicks have an effect only once the whole setup succeeded: a
// failed step ends the call with its PlatformError and leaves the icon without a click handler.
QCoro::Task<> initSystemTray(bool enable);

} // namespace fennory
