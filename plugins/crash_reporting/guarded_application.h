// SPDX-License-Identifier: MIT
#pragma once

#include "crash_reporting/ui_errors.h"

#include <QApplication>

namespace fennory {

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
