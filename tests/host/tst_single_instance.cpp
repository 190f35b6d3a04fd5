// SPDX-License-Identifier: MIT
// Where the single-instance channel lives, what another user can put in its way, and a launch
// that finds the lock held by an instance that does not answer. Handing over between real
// launches, and another user as a real second user, are tested end to end.
#include "channel_folder.h"
#include "single_instance.h"

#include "build_info.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

static const QString kName = QStringLiteral(FENNORY_APP_ID);
static constexpr uid_t kNobody = 65534;

class TestSingleInstance : public QObject
{
    Q_OBJECT

    QByteArray m_runtime;
    QByteArray m_temp;
    std::unique_ptr<QTemporaryDir> m_sharedTemp;
    QStringList m_madeInTmp;

    // Without a runtime folder, with a shared temporary folder of the test's own.
    void withoutRuntimeFolder()
    {
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(m_sharedTemp->path()));
    }

    QString privateFolder() const
    {
        return m_sharedTemp->path() + QStringLiteral("/%1-%2").arg(kName).arg(::getuid());
    }

    static QString lockIn(const QString &folder) { return folder + QLatin1Char('/') + kName + QStringLiteral(".lock"); }
    static QString record()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/') + kName
            + QStringLiteral(".channel");
    }

    static bool isPrivateFolder(const QString &folder)
    {
        struct stat info {};
        return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
            && info.st_uid == ::getuid() && (info.st_mode & 0777) == 0700;
    }

    // A launch that hands over reaches the instance started in this process.
    static void expectListening(const QString &folder)
    {
        QLocalSocket probe;
        probe.connectToServer(channelSocketPath(folder));
        QVERIFY2(probe.waitForConnected(2000), qPrintable(probe.errorString()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
        m_temp = qgetenv("TMPDIR");
    }

    void init()
    {
        // In /tmp, which is short everywhere: the squatter's socket in a Mac's long temporary
        // folder would not fit into a socket address.
        m_sharedTemp = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/tst_single_instance-XXXXXX"));
        QFile::remove(record());
    }

    void cleanup()
    {
        qputenv("XDG_RUNTIME_DIR", m_runtime);
        if (m_temp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_temp);
        for (const QString &folder : std::as_const(m_madeInTmp))
            QDir(folder).removeRecursively();
        m_madeInTmp.clear();
    }

    void runtimeFolderIsUsedOnlyWhenPrivate_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("used");
        QTest::newRow("private") << "0700" << true;
        QTest::newRow("others may only enter") << "0711" << true;
        QTest::newRow("shared with everyone") << "1777" << false;
        QTest::newRow("group may write") << "0770" << false;
        QTest::newRow("of another user") << "nobody" << false;
        QTest::newRow("a link to a private folder") << "link" << false;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("relative") << "relative" << false;
        QTest::newRow("too long for a socket address") << "long" << false;
    }

    // Anything but a folder of this user's that nobody else may write to: the channel goes to
    // the private folder of the temporary folder instead.
    void runtimeFolderIsUsedOnlyWhenPrivate()
    {
        QFETCH(QString, kind);
        QFETCH(bool, used);
        if (kind == QLatin1String("nobody") && ::getuid() != 0)
            QSKIP("handing a folder to another user needs root");
        withoutRuntimeFolder();
        QTemporaryDir base;
        QString runtime = base.path() + QStringLiteral("/run");
        if (kind == QLatin1String("long"))
            runtime = base.path() + QLatin1Char('/') + QString(120 - base.path().size(), QLatin1Char('r'));
        const QByteArray encoded = QFile::encodeName(runtime);
        if (kind == QLatin1String("link")) {
            QVERIFY(QDir().mkdir(base.path() + QStringLiteral("/target"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QCOMPARE(::symlink("target", encoded.constData()), 0);
        } else if (kind == QLatin1String("relative")) {
            runtime = QStringLiteral("run/user");
        } else if (kind != QLatin1String("missing")) {
            QCOMPARE(::mkdir(encoded.constData(), 0700), 0);
            const bool octal = kind.front().isDigit();
            QCOMPARE(::chmod(encoded.constData(), octal ? mode_t(kind.toUInt(nullptr, 8)) : 0700), 0);
            if (kind == QLatin1String("nobody"))
                QCOMPARE(::chown(encoded.constData(), kNobody, kNobody), 0);
        }
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        const std::optional<QString> folder = channelFolder();
        QCOMPARE(folder, std::optional<QString>(used ? runtime : privateFolder()));
        QCOMPARE(channelSocketPath(*folder), *folder + QStringLiteral("/" FENNORY_APP_ID ".sock"));
    }

    void withoutRuntimeFolderTheChannelGetsAPrivateFolder()
    {
        withoutRuntimeFolder();
        QCOMPARE(channelFolder(), std::optional<QString>(privateFolder()));
        QVERIFY(isPrivateFolder(privateFolder()));
    }

    // Another user answering behind names in the shared folder once made every launch hand over
    // to it and end.
    void namesTakenInTheSharedFolderDoNotStopTheLaunch()
    {
        withoutRuntimeFolder();
        const QString shared = m_sharedTemp->path() + QStringLiteral("/%1-%2").arg(kName).arg(::getuid());
        QLockFile squattedLock(shared + QStringLiteral(".lock"));
        QVERIFY(squattedLock.tryLock());
        QLocalServer squatter;
        QVERIFY(squatter.listen(shared + QStringLiteral(".sock")));
        connect(&squatter, &QLocalServer::newConnection, &squatter, [&squatter] {
            QLocalSocket *connection = squatter.nextPendingConnection();
            connection->write("ok\n");
            connection->flush();
        });
        SingleInstance instance;
        QCOMPARE(instance.start(), SingleInstance::Start::run);
        QVERIFY(QFileInfo::exists(lockIn(privateFolder())));
    }

    void folderTakenFirstIsReplacedByAFreshOne_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("owned by another user") << "nobody";
        QTest::newRow("open to others") << "0777";
        QTest::newRow("a link to a folder of this user's") << "link";
        QTest::newRow("a file") << "file";
    }

    // Whoever made the folder's name first, the channel gets a fresh private folder, which every
    // later launch finds through the record, and the folder in the way is left as it was.
    void folderTakenFirstIsReplacedByAFreshOne()
    {
        QFETCH(QString, kind);
        if (kind == QLatin1String("nobody") && ::getuid() != 0)
            QSKIP("handing a folder to another user needs root");
        withoutRuntimeFolder();
        const QByteArray taken = QFile::encodeName(privateFolder());
        if (kind == QLatin1String("link")) {
            QVERIFY(QDir().mkdir(m_sharedTemp->path() + QStringLiteral("/elsewhere")));
            QCOMPARE(::symlink("elsewhere", taken.constData()), 0);
        } else if (kind == QLatin1String("file")) {
            QFile file(privateFolder());
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QCOMPARE(::mkdir(taken.constData(), 0700), 0);
            QCOMPARE(::chmod(taken.constData(), kind == QLatin1String("0777") ? 0777 : 0700), 0);
            if (kind == QLatin1String("nobody"))
                QCOMPARE(::chown(taken.constData(), kNobody, kNobody), 0);
        }
        struct stat before {};
        QCOMPARE(::lstat(taken.constData(), &before), 0);

        const std::optional<QString> fresh = channelFolder();
        QVERIFY(fresh);
        QVERIFY2(fresh->startsWith(privateFolder() + QLatin1Char('.')), qPrintable(*fresh));
        QVERIFY(isPrivateFolder(*fresh));
        QCOMPARE(channelFolder(), fresh);

        SingleInstance instance;
        QCOMPARE(instance.start(), SingleInstance::Start::run);
        QVERIFY(QFileInfo::exists(lockIn(*fresh)));
        expectListening(*fresh);
        struct stat after {};
        QCOMPARE(::lstat(taken.constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QVERIFY(!QFileInfo::exists(lockIn(m_sharedTemp->path() + QStringLiteral("/elsewhere"))));
    }

    void recordIsFollowedOnlyToAPrivateFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("followed");
        QTest::newRow("a private folder") << "private" << true;
        QTest::newRow("a folder open to others") << "open" << false;
        QTest::newRow("a link to a private folder") << "link" << false;
        QTest::newRow("a relative path") << "relative" << false;
        QTest::newRow("a folder that is gone") << "gone" << false;
        QTest::newRow("the record itself a link") << "linked record" << false;
    }

    // The record names the folder; a record that names anything else sends the channel to the
    // usual folder.
    void recordIsFollowedOnlyToAPrivateFolder()
    {
        QFETCH(QString, kind);
        QFETCH(bool, followed);
        withoutRuntimeFolder();
        const QString named = m_sharedTemp->path() + QStringLiteral("/recorded");
        const QByteArray encoded = QFile::encodeName(named);
        if (kind == QLatin1String("link")) {
            QCOMPARE(::mkdir(QFile::encodeName(named + QStringLiteral(".target")).constData(), 0700), 0);
            QCOMPARE(::symlink("recorded.target", encoded.constData()), 0);
        } else if (kind != QLatin1String("gone") && kind != QLatin1String("relative")) {
            QCOMPARE(::mkdir(encoded.constData(), 0700), 0);
            QCOMPARE(::chmod(encoded.constData(), kind == QLatin1String("open") ? 0777 : 0700), 0);
        }
        QVERIFY(QDir().mkpath(QFileInfo(record()).path()));
        QString written = record();
        if (kind == QLatin1String("linked record")) {
            written = m_sharedTemp->path() + QStringLiteral("/planted-record");
            QVERIFY(QFile::link(written, record()));
        }
        QFile file(written);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kind == QLatin1String("relative") ? "recorded\n" : QFile::encodeName(named) + '\n');
        file.close();
        QCOMPARE(channelFolder(), std::optional<QString>(followed ? named : privateFolder()));
        QFile::remove(record());
    }

    // A cache folder kept on another disk through a link of the user's own still holds the
    // record: the fresh folder is found again.
    void recordInACacheFolderThatIsALink()
    {
        withoutRuntimeFolder();
        const QByteArray cache = qgetenv("XDG_CACHE_HOME");
        const QString target = m_sharedTemp->path() + QStringLiteral("/cache-disk");
        const QString link = m_sharedTemp->path() + QStringLiteral("/cache");
        QVERIFY(QDir().mkdir(target));
        QVERIFY(QFile::link(target, link));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(link));
        QCOMPARE(::mkdir(QFile::encodeName(privateFolder()).constData(), 0700), 0);
        QCOMPARE(::chmod(QFile::encodeName(privateFolder()).constData(), 0777), 0);
        const std::optional<QString> fresh = channelFolder();
        const std::optional<QString> again = channelFolder();
        qputenv("XDG_CACHE_HOME", cache);
        QVERIFY(fresh);
        QVERIFY(fresh != std::optional<QString>(privateFolder()));
        QCOMPARE(again, fresh);
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/" FENNORY_APP_ID ".channel")));
    }

    // A temporary folder as long as a Mac's leaves no room for the socket's name: the channel
    // gets a short private folder, found again by the next launch.
    void longTemporaryFolderGetsAShortPrivateFolder()
    {
        qunsetenv("XDG_RUNTIME_DIR");
        const QString longTemp = m_sharedTemp->path() + QLatin1Char('/') + QString(90 - m_sharedTemp->path().size() - 1, QLatin1Char('t'));
        QVERIFY(QDir().mkpath(longTemp));
        QCOMPARE(longTemp.size(), 90);
        qputenv("TMPDIR", QFile::encodeName(longTemp));
        const std::optional<QString> folder = channelFolder();
        QVERIFY(folder);
        m_madeInTmp << *folder;
        QVERIFY2(folder->startsWith(QStringLiteral("/tmp/%1-%2.").arg(kName).arg(::getuid())), qPrintable(*folder));
        QVERIFY(isPrivateFolder(*folder));
        QVERIFY(QFile::encodeName(channelSocketPath(*folder)).size() <= longestSocketPath());
        QCOMPARE(channelFolder(), folder);
        SingleInstance instance;
        QCOMPARE(instance.start(), SingleInstance::Start::run);
        expectListening(*folder);
    }

    void folderInThePlaceOfTheLockDoesNotStopTheLaunch()
    {
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QVERIFY(QDir().mkpath(lockIn(runtime.path())));
        SingleInstance instance;
        QCOMPARE(instance.start(), SingleInstance::Start::run);
    }

    void lockHeldByAnInstanceThatDoesNotListen()
    {
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // A live holder that never got as far as listening: its lock is not taken from it.
        QLockFile holder(lockIn(runtime.path()));
        QVERIFY(holder.tryLock());
        SingleInstance instance;
        QCOMPARE(instance.start(), SingleInstance::Start::failed);
        QVERIFY(QFileInfo::exists(lockIn(runtime.path())));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
