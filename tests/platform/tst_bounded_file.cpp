// SPDX-License-Identifier: MIT
// Bounded reads of real files, FIFOs, folders, sockets and links in a temporary folder.
#include "core/bounded_file.h"

#include <QDir>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace fennory;

// Lets QTest::addColumn and QFETCH carry the state as a column type.
Q_DECLARE_METATYPE(FileState)

class TestBoundedFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // A check that fails in here marks the case as failed but returns from this helper only; the
    // caller carries on.
    static void write(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        // Truncating rewrites an existing file in place, where a rename would put another file at
        // the path.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), content.size());
    }

private Q_SLOTS:
    // Each row's name is also the name of the file made for it, so names have to be unique and
    // free of slashes.
    void judgesBeforeReading_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("size"); // of a regular file
        QTest::addColumn<qint64>("largest");
        QTest::addColumn<FileState>("expected");
        QTest::addColumn<QString>("problem"); // what the log line says after the path
        // The LL suffix matters: a row's values must have exactly the column's type, and a plain 0
        // is an int, not a qint64.
        QTest::newRow("nothing there") << "absent" << 0LL << 16LL << FileState::absent << QString();
        QTest::newRow("empty") << "file" << 0LL << 16LL << FileState::open << QString();
        QTest::newRow("below the bound") << "file" << 10LL << 16LL << FileState::open << QString();
        QTest::newRow("at the bound") << "file" << 16LL << 16LL << FileState::open << QString();
        QTest::newRow("one byte over") << "file" << 17LL << 16LL << FileState::tooLarge << " is larger than 16 bytes";
        // 300 << 20 is 314,572,800 bytes against a bound of 1 << 20, or 1,048,576. The bound is a
        // whole number of MiB, and the message gives it as such.
        QTest::newRow("300 MiB, sparse") << "sparse" << (300LL << 20) << (1LL << 20) << FileState::tooLarge
                                         << " is larger than 1 MiB";
        QTest::newRow("link to a file") << "link" << 10LL << 16LL << FileState::open << QString();
        // Something does exist at this path, so the answer is notRegular and not absent.
        QTest::newRow("link to nothing") << "dangling link" << 0LL << 16LL << FileState::notRegular
                                         << " is not a regular file";
        // Opened for reading without a writer, it would block for good.
        QTest::newRow("FIFO") << "fifo" << 0LL << 16LL << FileState::notRegular << " is not a regular file";
        QTest::newRow("folder") << "folder" << 0LL << 16LL << FileState::notRegular << " is not a regular file";
        QTest::newRow("socket") << "socket" << 0LL << 16LL << FileState::notRegular << " is not a regular file";
        QTest::newRow("a file where a folder belongs") << "below a file" << 0LL << 16LL << FileState::absent << QString();
        // Ends at the colon because the reason that follows is not compared.
        QTest::newRow("refused") << "refused" << 10LL << 16LL << FileState::unreadable << " could not be read: ";
    }

    void judgesBeforeReading()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, size);
        QFETCH(qint64, largest);
        QFETCH(FileState, expected);
        QFETCH(QString, problem);
        // Permission bits do not stop root, so the file would open and the row would fail.
        if (kind == QLatin1String("refused") && ::geteuid() == 0)
            QSKIP("root reads files whatever their mode");
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        QString path = m_folder.filePath(name);
        const QByteArray content(size, 'x');
        // Lives until the end of the case: the socket has to be there for both calls below, and
        // closing the server removes it.
        QLocalServer server;
        if (kind == QLatin1String("file") || kind == QLatin1String("refused")) {
            write(path, content);
            if (kind == QLatin1String("refused"))
                QVERIFY(QFile::setPermissions(path, {}));
        } else if (kind == QLatin1String("sparse")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Sets the length without writing data, so the file system need not store 300 MiB.
            QVERIFY(file.resize(size));
        } else if (kind == QLatin1String("link")) {
            write(path + QStringLiteral(".target"), content);
            QVERIFY(QFile::link(path + QStringLiteral(".target"), path));
        } else if (kind == QLatin1String("dangling link")) {
            QVERIFY(QFile::link(path + QStringLiteral(".gone"), path));
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("socket")) {
            QVERIFY(server.listen(path));
        } else if (kind == QLatin1String("below a file")) {
            write(path, "x");
            // The path now leads through a regular file, where no entry can exist.
            path += QStringLiteral("/inside");
        }

        // Looking gives the same verdict as reading but never hands over content, even for a file
        // that could be read.
        const FileRead look = lookAtFile(path, largest);
        QCOMPARE(look.state, expected);
        QVERIFY(look.content.isEmpty());
        const FileRead read = readBoundedFile(path, largest);
        QCOMPARE(read.state, expected);
        // A file over the bound yields nothing at all, not its first bytes: at 17 bytes against 16
        // the content is empty.
        QCOMPARE(read.content, expected == FileState::open ? content : QByteArray());
        if (problem.isEmpty())
            QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
        else
            QVERIFY2(read.problem.startsWith(path + problem), qPrintable(read.problem));
        // The size is known even for a file too large to be read. For the link it is the target's
        // 10 bytes, not the length of the link itself.
        if (expected == FileState::open || expected == FileState::tooLarge)
            QCOMPARE(read.identity.size, size);
    }

    // The same file looked at twice is the same; another renamed over it, or a change of its
    // content, is not.
    void identityTellsAnotherFile()
    {
        const QString path = m_folder.filePath(QStringLiteral("identity"));
        write(path, "copy_tries=5\n");
        const FileIdentity first = lookAtFile(path, 64).identity;
        QCOMPARE(readBoundedFile(path, 64).identity, first);

        // Same text and same 13 bytes, but made while the first file still exists, so the two are
        // distinct files. After the rename neither path, size nor content tells them apart, and
        // the identity still has to.
        write(path + QStringLiteral(".new"), "copy_tries=5\n");
        QCOMPARE(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(), QFile::encodeName(path).constData()), 0);
        const FileIdentity renamed = lookAtFile(path, 64).identity;
        QVERIFY(!(renamed == first));

        // Rewritten in place, but 14 bytes instead of 13, so the size alone makes the difference,
        // however coarse the file system's timestamps are.
        write(path, "copy_tries=12\n");
        QVERIFY(!(lookAtFile(path, 64).identity == renamed));
    }
};

QTEST_GUILESS_MAIN(TestBoundedFile)
#include "tst_bounded_file.moc"
