// SPDX-License-Identifier: MIT
#include "channel_folder.h"

#include "build_info.h"
#include "core/debug_log.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const auto kName = QStringLiteral(FENNORY_APP_ID);
// The record of a folder made by mkdtemp names one path; anything longer is not ours.
constexpr qsizetype kLongestRecord = 4096;
constexpr int kChoiceLockMs = 3000;

QString userFolderName() { return kName + QLatin1Char('-') + QString::number(::geteuid()); }

bool socketFits(const QString &folder)
{
    return QFile::encodeName(channelSocketPath(folder)).size() <= longestSocketPath();
}

enum class Link { refused, followed };

// Why FOLDER is not a folder of this user's where nobody else may do what FORBIDDEN names, or
// nothing when it is. Looked at without following a link where anybody else could have made
// one, so nobody can point it elsewhere.
std::optional<QString> whyNotPrivate(const QString &folder, mode_t forbidden, Link link = Link::refused)
{
    struct stat info {};
    const QByteArray name = QFile::encodeName(folder);
    if ((link == Link::refused ? ::lstat(name.constData(), &info) : ::stat(name.constData(), &info)) != 0)
        return QStringLiteral("cannot be looked at (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("is a link");
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("is not a folder");
    if (info.st_uid != ::geteuid())
        return QStringLiteral("belongs to user id %1").arg(info.st_uid);
    if ((info.st_mode & forbidden) != 0)
        return QStringLiteral("is open to other users (mode %1)").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return std::nullopt;
}

bool isPrivate(const QString &folder) { return !whyNotPrivate(folder, 077); }

void logOverLimit(const QString &folder)
{
    qCInfo(lcPlatform).noquote() << QStringLiteral("the single-instance socket in %1 would be %2 bytes long, over the "
                                                   "limit of %3 for a socket address")
                                        .arg(folder)
                                        .arg(QFile::encodeName(channelSocketPath(folder)).size())
                                        .arg(longestSocketPath());
}

std::optional<QString> runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return std::nullopt;
    const QString folder = QDir::cleanPath(runtime);
    std::optional<QString> refusal;
    if (!QDir::isAbsolutePath(runtime))
        refusal = QStringLiteral("is not an absolute path");
    else
        // The desktop's own runtime folder is 0700; one that others may only enter still keeps
        // them from putting names into it.
        refusal = whyNotPrivate(folder, S_IWGRP | S_IWOTH);
    if (refusal) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("the runtime folder %1 %2; the single-instance channel goes elsewhere").arg(folder, *refusal);
        return std::nullopt;
    }
    if (!socketFits(folder)) {
        logOverLimit(folder);
        return std::nullopt;
    }
    return folder;
}

// The record of the folder made by mkdtemp, in the user's cache folder, which nobody else may
// write to.
QString recordFolder() { return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation); }
QString recordPath() { return recordFolder() + QLatin1Char('/') + kName + QStringLiteral(".channel"); }

bool recordFolderUsable()
{
    const QString folder = recordFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    // In the user's home, where only the user makes links (a cache folder kept on another disk).
    return !whyNotPrivate(folder, S_IWGRP | S_IWOTH, Link::followed);
}

// The folder recorded earlier, while it is still private and its socket path fits.
std::optional<QString> recordedFolder()
{
    const int fd = ::open(QFile::encodeName(recordPath()).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    struct stat info {};
    QByteArray contents;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && info.st_size <= kLongestRecord && file.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle))
        contents = file.read(kLongestRecord);
    else
        ::close(fd);
    const QString folder = QFile::decodeName(contents.trimmed());
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !isPrivate(folder) || !socketFits(folder))
        return std::nullopt;
    return folder;
}

bool record(const QString &folder)
{
    QSaveFile file(recordPath());
    return file.open(QIODevice::WriteOnly) && file.write(QFile::encodeName(folder) + '\n') > 0 && file.commit();
}

// A folder only this user can enter, made here with mode 0700 or found so.
bool madePrivate(const QString &folder)
{
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    if (const std::optional<QString> refusal = whyNotPrivate(folder, 077)) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("%1 is not a private folder of this user: it %2").arg(folder, *refusal);
        return false;
    }
    return true;
}

// What mkdtemp makes a fresh folder in PARENT from.
QString freshPattern(const QString &parent) { return parent + QLatin1Char('/') + userFolderName() + QStringLiteral(".XXXXXX"); }

std::optional<QString> freshFolder(const QString &parent)
{
    QByteArray pattern = QFile::encodeName(freshPattern(parent));
    if (!::mkdtemp(pattern.data())) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("cannot make a private folder in %1: %2").arg(parent, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    return QFile::decodeName(pattern);
}

std::optional<QString> temporaryFolder()
{
    const QString temp = QDir::tempPath();
    const QString named = temp + QLatin1Char('/') + userFolderName();
    // The longest folder this may come to is the one mkdtemp makes.
    const QString longest = freshPattern(temp);
    const bool fits = socketFits(longest);
    if (!fits)
        logOverLimit(longest);
    if (!recordFolderUsable()) {
        // Without a record a fresh folder could not be found again: only the named one will do.
        if (fits && madePrivate(named))
            return named;
        qCWarning(lcPlatform) << "no private folder for the single-instance channel; running without it";
        return std::nullopt;
    }
    // Two launches at once must agree on the folder.
    QLockFile choosing(recordPath() + QStringLiteral(".lock"));
    if (!choosing.tryLock(kChoiceLockMs))
        qCWarning(lcPlatform) << "another launch is still choosing the single-instance folder; choosing anyway";
    if (const std::optional<QString> recorded = recordedFolder())
        return recorded;
    if (fits && madePrivate(named)) {
        QFile::remove(recordPath());
        return named;
    }
    const QString parent = fits ? temp : QStringLiteral("/tmp");
    const std::optional<QString> fresh = freshFolder(parent);
    if (!fresh)
        return std::nullopt;
    if (!record(*fresh)) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("cannot record %1 in %2; running without the single-instance channel").arg(*fresh, recordPath());
        ::rmdir(QFile::encodeName(*fresh).constData());
        return std::nullopt;
    }
    qCInfo(lcPlatform).noquote()
        << QStringLiteral("the single-instance channel lives in %1, recorded in %2").arg(*fresh, recordPath());
    return fresh;
}

} // namespace

qsizetype longestSocketPath() { return qsizetype(sizeof(sockaddr_un::sun_path)) - 1; }

QString channelSocketPath(const QString &folder) { return folder + QLatin1Char('/') + kName + QStringLiteral(".sock"); }

QString channelLockPath(const QString &folder) { return folder + QLatin1Char('/') + kName + QStringLiteral(".lock"); }

std::optional<QString> channelFolder()
{
    if (std::optional<QString> runtime = runtimeFolder())
        return runtime;
    return temporaryFolder();
}
