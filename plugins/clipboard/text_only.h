// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>

namespace fennory {

// The names a clipboard offers plain text under, on Wayland and X11, and the targets X11 owners
// answer about the transfer itself. A clipboard that offers no other type holds its text and
// nothing else.
const QList<QByteArray> &textOnlyTypes();

bool offersOnlyText(const QList<QByteArray> &types);

} // namespace fennory
