// SPDX-License-Identifier: MIT
#pragma once

#include "launch_at_login/launch_at_login.h"

#include <QByteArray>
#include <memory>

namespace fennory {

// The registration this platform's login session reads: a launch agent on macOS, an XDG
// autostart entry elsewhere (each platform's folder defines it).
std::shared_ptr<LaunchAtLogin> createLaunchAtLogin();

// Shared by both registrations. Each throws PlatformError naming `call` when it fails.

// Creates the folder of `path` with its missing parents, then replaces the file in one step so a
// reader never sees half of it.
void writeRegistration(const QString &path, const QByteArray &content, const QString &call);

// Deletes the file; nothing there is not an error.
void removeRegistration(const QString &path, const QString &call);

} // namespace fennory
