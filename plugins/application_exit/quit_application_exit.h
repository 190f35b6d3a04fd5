// SPDX-License-Identifier: MIT
#pragma once

#include "application_exit/application_exit.h"

namespace fennory {

// Answers "SystemNavigator.pop" with QCoreApplication::quit() on the next turn of the event loop,
// so the caller's own work in progress completes first.
class QuitApplicationExit : public ApplicationExit
{
public:
    void request(const QString &method) override;
};

} // namespace fennory
