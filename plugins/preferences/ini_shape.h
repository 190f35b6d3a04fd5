// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

namespace fennory {

// Whether `content` has the shape of an INI file: UTF-8 text whose lines are blank, comments,
// section headers or key=value pairs. QSettings itself reports only some malformed files, and
// only to the first object that reads them, so the store checks the shape itself.
bool looksLikeIni(const QByteArray &content);

} // namespace fennory
