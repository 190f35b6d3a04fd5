// SPDX-License-Identifier: MIT
#pragma once

#include "my_app.h"

#include <QCoreApplication>

// The root start-up mounted, a child of the application object; null before it is mounted and
// after it is gone. For tests that link the application.
inline fennory::MyApp *mountedRoot()
{
    return QCoreApplication::instance()->findChild<fennory::MyApp *>(QString(), Qt::FindDirectChildrenOnly);
}
