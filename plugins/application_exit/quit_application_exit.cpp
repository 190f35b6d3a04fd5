// SPDX-License-Identifier: MIT
#include "quit_application_exit.h"

#include "core/debug_log.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace fennory {

void QuitApplicationExit::request(const QString &method)
{
    if (method != quitRequest) {
        qCWarning(lcPlatform).noquote() << "unknown application request" << method;
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace fennory
