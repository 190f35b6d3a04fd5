// SPDX-License-Identifier: MIT
// Where the single-instance channel lives, what another user can put in its way, and a launch
// that finds the lock held by an instance that does not answer. Handing over between real
// launches is tested end to end.
#include "single_instance.h"

#include "build_info.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

static const QString kName = QStringLiteral(FENNORY_APP_ID);

class TestSingleInstance : public QObject
{
    Q_OBJECT

    QByteArray m_runtime;
    QByteArray m_temp;
    std::unique_ptr<QTemporaryDir> m_sharedTemp;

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

private Q_SLOTS:
    void initTestCase()
    {
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
        m_temp = qgetenv("TMPDIR");
    }

    void init() { m_sharedTemp = std::make_unique<QTemporaryDir>(); }

    void cleanup()
    {
        qputenv("XDG_RUNTIME_DIR", m_runtime);
        if (m_temp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_temp);
    }

    void channelLivesInTheRuntimeFolder()
    {
        qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
        QCOMPARE(SingleInstance::channelFolder(), std::optional<QString>(QStringLiteral("/run/user/4242")));
        QCOMPARE(SingleInstance::socketPath(QStringLiteral("/run/user/4242")),
                 QStringLiteral("/run/user/4242/" FENNORY_APP_ID ".sock"));
    }

    void withoutRuntimeFolderTheChannelGetsAPrivateFolder()
    {
        withoutRuntimeFolder();
        QCOMPARE(SingleInstance::channelFolder(), std::optional<QString>(privateFolder()));
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(privateFolder()).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
        QCOMPARE(info.st_uid, ::getuid());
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

    void folderOfAnotherUserIsRefused_data()
    {
        QTest::addColumn<bool>("otherOwner");
        QTest::addColumn<int>("mode");
        QTest::newRow("owned by another user") << true << 0700;
        QTest::newRow("open to others") << false << 0777;
    }

    void folderOfAnotherUserIsRefused()
    {
        QFETCH(bool, otherOwner);
        QFETCH(int, mode);
        if (otherOwner && ::getuid() != 0)
            QSKIP("handing a folder to another user needs root");
        withoutRuntimeFolder();
        const QByteArray folder = QFile::encodeName(privateFolder());
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        QCOMPARE(::chmod(folder.constData(), mode_t(mode)), 0);
        if (otherOwner)
            QCOMPARE(::chown(folder.constData(), 65534, 65534), 0);
        QVERIFY(!SingleInstance::channelFolder());
        // The program still starts, without the channel, and leaves the folder alone.
        SingleInstance instance;
        QCOMPARE(instance.start(), SingleInstance::Start::run);
        QVERIFY(!QFileInfo::exists(lockIn(privateFolder())));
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
