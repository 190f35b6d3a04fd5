// SPDX-License-Identifier: MIT
#pragma once

#include "crash_reporting/crash_reporting.h"

#include <functional>

namespace fennory {

using UiErrorHandler = std::function<void(const UiError &)>;

// The UI toolkit's single process-wide handler for the errors it catches. Until start-up sets
// one, and again after it is set to an empty handler, errors are only presented.
void setUiErrorHandler(UiErrorHandler handler);

// Hands `error` to the handler; what the toolkit does with each error it catches.
void reportUiError(const UiError &error);

// The toolkit's usual presentation of an error: its description in the debug log.
void presentUiError(const UiError &error);

} // namespace fennory
