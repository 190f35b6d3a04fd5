// SPDX-License-Identifier: MIT
#pragma once

#include "build_info.h"
#include "launch_at_login/launch_at_login.h"

#include <QByteArray>

namespace fennory {

// The application id an autostart entry is named after and shows its icon by.
inline const QString kAutostartAppId = QStringLiteral(FENNORY_APP_ID);

// Refuses a configuration no registration file can carry: no name, an executable that is not an
// absolute path, or control characters other than tab, line feed and carriage return.
// PlatformError naming `call`.
void requireRegistrable(const LaunchConfiguration &configuration, const QString &call);

// The launch agent property list that starts `configuration` at login (macOS).
QByteArray launchAgentDocument(const LaunchConfiguration &configuration);

// The autostart desktop entry that starts `configuration` at login (Linux desktops): every
// argument reaches the program as it is, without a shell or field codes in between.
QByteArray autostartEntry(const LaunchConfiguration &configuration);

} // namespace fennory
