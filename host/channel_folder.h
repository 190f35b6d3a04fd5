// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

// Where the single-instance channel (its socket and its lock) lives. Every launch of one user
// must come to the same folder, and no other local user may be able to enter it, take its names
// first or answer in it. In order:
// 1. $XDG_RUNTIME_DIR, when it is a folder of this user's that nobody else may write to;
// 2. the folder a launch made earlier in the temporary folder and recorded in the user's cache
//    folder, while it is still a private folder of this user's;
// 3. `org.fennory.Fennory-<uid>` in the temporary folder, made 0700 or found so;
// 4. when another user took that name first, or a socket path there would not fit into a socket
//    address (a Mac's temporary folder is long), a fresh folder made by mkdtemp (in /tmp when
//    the temporary folder is too long), recorded for the launches after this one.
// A folder is private when it is a real folder (not a link), owned by this user, with no access
// for anybody else. Each refusal is logged with its reason. Nothing when no folder could be had.
std::optional<QString> channelFolder();

QString channelSocketPath(const QString &folder);
QString channelLockPath(const QString &folder);

// The longest socket path that fits into a socket address on this platform, in bytes
// (107 on Linux, 103 on macOS).
qsizetype longestSocketPath();
