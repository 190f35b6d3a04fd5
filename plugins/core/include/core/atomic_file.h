// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace fennory {

enum class FileAccess { Default, UserOnly };

// Replaces `path` with `content` through a temporary file and a rename, creating the folder
// first, so a reader sees the old file or the new one, never half of one. UserOnly files are
// never readable by others, not even while being written. PlatformError(`call`, ...) on failure,
// with the old file left as it was.
void writeFileAtomically(const QString &path, const QByteArray &content, FileAccess access, const QString &call);

} // namespace fennory
