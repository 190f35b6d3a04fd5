// SPDX-License-Identifier: MIT
// The shared atomic file write on a disk that refuses to take more.
#include "core/atomic_file.h"
#include "core/platform_error.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace fennory;

Q_DECLARE_METATYPE(FileAccess)

class TestAtomicFile : public QObject
{
    Q_OBJECT

    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<FileAccess>("access");
        QTest::newRow("default") << FileAccess::Default;
        QTest::newRow("user only") << FileAccess::UserOnly;
    }

    // A full disk once ended with an empty file renamed over the old one, and no error.
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(FileAccess, access);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("store.json"));
        const QByteArray old("{\"events\": 40}\n");
        writeFileAtomically(path, old, access, QStringLiteral("test store"));
        QString error;
        {
            const FileSizeLimit fullDisk(8);
            try {
                writeFileAtomically(path, QByteArray(2048, 'x'), access, QStringLiteral("test store"));
            } catch (const PlatformError &failure) {
                error = QString::fromUtf8(failure.what());
            }
        }
        QVERIFY2(error.startsWith(QStringLiteral("test store: cannot write ")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("kept the old file")), qPrintable(error));
        QCOMPARE(contentOf(path), old);
        // No temporary file is left beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("store.json")});
    }

    void replacesTheFileWhenThereIsRoom()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("deeper/store.json"));
        writeFileAtomically(path, "old", FileAccess::Default, QStringLiteral("test store"));
        writeFileAtomically(path, QByteArray(100000, 'n'), FileAccess::Default, QStringLiteral("test store"));
        QCOMPARE(contentOf(path), QByteArray(100000, 'n'));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomic_file.moc"
