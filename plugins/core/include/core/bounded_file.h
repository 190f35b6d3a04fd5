// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace fennory {

// Which file a path named when it was looked at: another file renamed over it, or a change of
// its content, gives another identity.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    bool operator==(const FileIdentity &) const = default;
};

// What a path holds, judged through one descriptor so that nothing can be swapped in between
// the judging and the reading.
enum class FileState {
    absent,     // nothing there
    open,       // a regular file of at most the size asked for
    tooLarge,   // a regular file beyond it
    notRegular, // a FIFO, a folder, a socket, a device, a dangling symbolic link
    unreadable, // there, but refused (permissions, a failing disk)
};

struct FileRead
{
    FileState state = FileState::absent;
    FileIdentity identity; // for open and tooLarge
    QByteArray content;    // for open, when the content was asked for
    QString problem;       // a sentence for the log, naming the file, for every other state but absent
};

// Looks at `path` without reading it: opened without following it into a FIFO's wait, judged by
// fstat. Symbolic links to regular files count as the files.
FileRead lookAtFile(const QString &path, qint64 largest);

// `path`'s content when it is a regular file of at most `largest` bytes; a file that grows past
// that while it is read is tooLarge. Never blocks on a FIFO and never holds more than `largest`
// + 1 bytes.
FileRead readBoundedFile(const QString &path, qint64 largest);

} // namespace fennory
