// SPDX-License-Identifier: MIT
#include "core/bounded_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fennory {

namespace {

class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

static QString sizeText(qint64 bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(bytes / 1024);
    return QStringLiteral("%1 bytes").arg(bytes);
}

static FileRead problem(FileState state, const QString &path, int error = 0)
{
    FileRead read;
    read.state = state;
    if (state == FileState::notRegular)
        read.problem = path + QStringLiteral(" is not a regular file");
    else if (state == FileState::unreadable)
        read.problem = path + QStringLiteral(" could not be read: ") + QString::fromLocal8Bit(std::strerror(error));
    return read;
}

static FileIdentity identityOf(const struct stat &status)
{
#ifdef __APPLE__
    const struct timespec &modified = status.st_mtimespec;
#else
    const struct timespec &modified = status.st_mtim;
#endif
    return {status.st_dev, status.st_ino, static_cast<qint64>(status.st_size),
            static_cast<qint64>(modified.tv_sec) * 1'000'000'000 + modified.tv_nsec};
}

static FileRead tooLarge(const QString &path, qint64 largest, const FileIdentity &identity)
{
    FileRead read;
    read.state = FileState::tooLarge;
    read.identity = identity;
    read.problem = path + QStringLiteral(" is larger than ") + sizeText(largest);
    return read;
}

// Opens `path` once and judges it by that descriptor; reads it too when `withContent`.
static FileRead judge(const QString &path, qint64 largest, bool withContent)
{
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        const int error = errno;
        struct stat link{};
        if (error == ENOENT && ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return problem(FileState::notRegular, path); // a link to nothing
        if (error == ENOENT || error == ENOTDIR)
            return problem(FileState::absent, path);
        if (error == ENXIO || error == ELOOP) // a socket; a loop of links
            return problem(FileState::notRegular, path);
        return problem(FileState::unreadable, path, error);
    }
    struct stat status{};
    if (::fstat(fd.get(), &status) != 0)
        return problem(FileState::unreadable, path, errno);
    if (!S_ISREG(status.st_mode))
        return problem(FileState::notRegular, path);
    const FileIdentity identity = identityOf(status);
    if (identity.size > largest)
        return tooLarge(path, largest, identity);
    FileRead read;
    read.state = FileState::open;
    read.identity = identity;
    if (!withContent)
        return read;
    // Room for what fstat said and one byte more, which tells a file that grew meanwhile; it
    // grows with the file, never beyond one byte more than allowed.
    read.content.resize(identity.size + 1);
    qint64 got = 0;
    while (true) {
        if (got == read.content.size()) {
            if (got > largest)
                break;
            read.content.resize(std::min(2 * got, largest + 1));
        }
        const ssize_t piece = ::read(fd.get(), read.content.data() + got, read.content.size() - got);
        if (piece < 0 && errno == EINTR)
            continue;
        if (piece < 0)
            return problem(FileState::unreadable, path, errno);
        if (piece == 0)
            break;
        got += piece;
    }
    if (got > largest)
        return tooLarge(path, largest, identity);
    read.content.truncate(got);
    read.content.squeeze();
    return read;
}

FileRead lookAtFile(const QString &path, qint64 largest)
{
    return judge(path, largest, false);
}

FileRead readBoundedFile(const QString &path, qint64 largest)
{
    return judge(path, largest, true);
}

} // namespace fennory
