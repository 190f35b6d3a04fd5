// SPDX-License-Identifier: MIT
#pragma once

#include "crash_reporting/crash_reporting.h"

#include <QApplication>
#include <functional>

namespace fennory {

using UiErrorHandler = std::function<void(const UiError &)>;

// The UI toolkit's single process-wide handler for the errors it catches. Until start-up sets
// one, and again after it is set to an empty handler, errors are only presented.
void setUiErrorHandler(UiErrorHandler handler);

// Hands `error` to the handler; what GuardedApplication does with each error it catches.
void reportUiError(const UiError &error);

// The toolkit's usual presentation of an error: its description in the debug log.
void presentUiError(const UiError &error);

// The program's QApplication. An exception thrown by the program's own event handlers, paint
// code or timer callbacks is caught where Qt delivers the event and reported through
// reportUiError; the event loop then goes on. Qt's own frames are not exception-safe, so only
// the frames between the throw and this catch may be unwound: the handlers themselves.
class GuardedApplication : public QApplication
{
    Q_OBJECT
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace fennory
