// SPDX-License-Identifier: MIT
// Where the single-instance channel lives, and a launch that finds the lock held by an instance
// that does not answer. Handing over between real launches is tested end to end.
#include "single_instance.h"

#include <QDir>
#include <QLockFile>
#include <QtTest>

#include <unistd.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT

    QByteArray m_runtime;

private Q_SLOTS:
    void initTestCase() { m_runtime = qgetenv("XDG_RUNTIME_DIR"); }
    void cleanup() { qputenv("XDG_RUNTIME_DIR", m_runtime); }

    void socketLivesInTheRuntimeFolder_data()
    {
        QTest::addColumn<QByteArray>("runtime");
        QTest::addColumn<QString>("expected");
        QTest::newRow("runtime folder") << QByteArray("/run/user/4242") << QStringLiteral("/run/user/4242/org.fennory.Fennory.sock");
        QTest::newRow("no runtime folder")
            << QByteArray() << QDir::tempPath() + QStringLiteral("/org.fennory.Fennory-%1.sock").arg(::getuid());
    }

    void socketLivesInTheRuntimeFolder()
    {
        QFETCH(QByteArray, runtime);
        QFETCH(QString, expected);
        if (runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", runtime);
        QCOMPARE(SingleInstance::socketPath(), expected);
    }

    void lockHeldByAnInstanceThatDoesNotListen()
    {
        QString lockPath = SingleInstance::socketPath();
        lockPath.replace(QStringLiteral(".sock"), QStringLiteral(".lock"));
        // A live holder that never got as far as listening: its lock is not taken from it.
        QLockFile holder(lockPath);
        QVERIFY(holder.tryLock());
        SingleInstance instance;
        QCOMPARE(instance.start(), SingleInstance::Start::failed);
        QVERIFY(QFileInfo::exists(lockPath));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
