// SPDX-License-Identifier: MIT
// The preferences store on real files in a temporary XDG_CONFIG_HOME, and the native store in a
// user defaults domain of its own, removed afterwards.
#include "build_info.h"
#include "core/spawn.h"
#include "core/xdg_paths.h"
#include "settings_preferences_store.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QDir>
#include <QLocalServer>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>

using namespace fennory;

class TestSettingsStore : public QObject
{
    Q_OBJECT

    QString m_path;

    // An INI file on every platform: the Mac's native store for the current user is the user's
    // own defaults, which no test may touch.
    std::shared_ptr<SettingsPreferencesStore> openStore()
    {
        auto store = std::make_shared<SettingsPreferencesStore>(m_path, QSettings::IniFormat);
        runTask(store->load());
        return store;
    }

    void writeFile(const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QStringList movedAside() const
    {
        return QDir(QFileInfo(m_path).absolutePath()).entryList({QStringLiteral("settings.ini.unreadable-*")}, QDir::Files);
    }

private Q_SLOTS:
    void init()
    {
        QDir(configHome()).removeRecursively();
        m_path = configHome() + QStringLiteral("/fennory/settings.ini");
    }

    void currentUsersStoreIsThePlatformsOwn()
    {
        const auto store = SettingsPreferencesStore::forCurrentUser();
#ifdef FENNORY_MAC_CONFIGURATION
        // The user defaults of the bundle's own domain.
        QCOMPARE(store->path(), QStringLiteral(FENNORY_APP_ID));
        QCOMPARE(store->format(), QSettings::NativeFormat);
#else
        QVERIFY(configHome().startsWith(qEnvironmentVariable("FENNORY_TEST_ROOT")));
        QCOMPARE(store->path(), m_path);
        QCOMPARE(store->format(), QSettings::IniFormat);
#endif
    }

    void freshStoreHasNoValues()
    {
        auto store = openStore();
        QCOMPARE(runTask(store->readBool(QStringLiteral("show_main_window"))), std::nullopt);
        QCOMPARE(runTask(store->readInt(QStringLiteral("copy_tries"))), std::nullopt);
        QVERIFY(!QFile::exists(m_path));
    }

    void valuesSurviveARestart()
    {
        {
            auto store = openStore();
            QVERIFY(runTask(store->writeBool(QStringLiteral("notification"), true)));
            QVERIFY(runTask(store->writeInt(QStringLiteral("copy_tries"), 5)));
            QVERIFY(runTask(store->writeInt(QStringLiteral("total_chars"), std::numeric_limits<qint64>::max())));
            QVERIFY(runTask(store->writeInt(QStringLiteral("copy_tries"), -3)));
        }
        auto store = openStore();
        QCOMPARE(runTask(store->readBool(QStringLiteral("notification"))), std::optional<bool>(true));
        QCOMPARE(runTask(store->readInt(QStringLiteral("copy_tries"))), std::optional<qint64>(-3));
        QCOMPARE(runTask(store->readInt(QStringLiteral("total_chars"))), std::optional<qint64>(std::numeric_limits<qint64>::max()));
    }

    void nativeStoreKeepsValuesInTheDomainOfItsApplicationId()
    {
        // A domain of this run's own: on a Mac the native store is the user's real defaults.
        const QString application = QStringLiteral("StoreTest%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                        QLatin1Char('0'));
        const QString domain = QStringLiteral("org.fennory.") + application;
        // Qt names the domain by the organization, read as an Internet domain, and the application.
        const auto defaults = [&] { return std::make_unique<QSettings>(QStringLiteral("fennory.org"), application); };
        const auto removeDomain = [&] {
            auto settings = defaults();
            settings->clear();
            settings->sync();
#ifdef Q_OS_MACOS
            QProcess::execute(QStringLiteral("defaults"), {QStringLiteral("delete"), domain});
#endif
        };
        auto removeOnFailure = qScopeGuard(removeDomain);
        {
            SettingsPreferencesStore store(domain, QSettings::NativeFormat);
            runTask(store.load());
            QVERIFY(runTask(store.writeInt(QStringLiteral("copy_tries"), 4)));
            QVERIFY(runTask(store.writeBool(QStringLiteral("notification"), true)));
        }
        SettingsPreferencesStore reopened(domain, QSettings::NativeFormat);
        runTask(reopened.load());
        QCOMPARE(runTask(reopened.readInt(QStringLiteral("copy_tries"))), std::optional<qint64>(4));
        QCOMPARE(runTask(reopened.readBool(QStringLiteral("notification"))), std::optional<bool>(true));
        QCOMPARE(defaults()->value(QStringLiteral("copy_tries")).toString(), QStringLiteral("4"));
#ifndef Q_OS_MACOS
        // Elsewhere the native format is a file under the configuration folder.
        QVERIFY(QFile::exists(configHome() + QStringLiteral("/fennory.org/") + application + QStringLiteral(".conf")));
#endif
        removeOnFailure.dismiss();
        removeDomain();
        QVERIFY(defaults()->allKeys().isEmpty());
    }

    void writesAreOnDiskWhenTheyComplete()
    {
        auto store = openStore();
        QVERIFY(runTask(store->writeInt(QStringLiteral("total_chars"), 1234)));
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("total_chars=1234"));
    }

    void valuesAreParsedStrictly_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "" for absent
        QTest::newRow("integer") << QByteArray("copy_tries=4") << QStringLiteral("copy_tries") << QStringLiteral("4");
        QTest::newRow("letters") << QByteArray("copy_tries=abc") << QStringLiteral("copy_tries") << QString();
        QTest::newRow("trailing letters") << QByteArray("copy_tries=12a") << QStringLiteral("copy_tries") << QString();
        QTest::newRow("decimal") << QByteArray("copy_tries=1.5") << QStringLiteral("copy_tries") << QString();
        QTest::newRow("quoted blank") << QByteArray("copy_tries=\" 7\"") << QStringLiteral("copy_tries") << QString();
        QTest::newRow("beyond 64 bits") << QByteArray("total_chars=99999999999999999999") << QStringLiteral("total_chars") << QString();
        QTest::newRow("list") << QByteArray("copy_tries=1, 2") << QStringLiteral("copy_tries") << QString();
        QTest::newRow("boolean") << QByteArray("notification=true") << QStringLiteral("notification") << QStringLiteral("true");
        QTest::newRow("yes is no boolean") << QByteArray("notification=yes") << QStringLiteral("notification") << QString();
        QTest::newRow("1 is no boolean") << QByteArray("notification=1") << QStringLiteral("notification") << QString();
    }

    void valuesAreParsedStrictly()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        writeFile("[General]\n" + line + "\nunknown_key=kept\n");
        LogCapture log;
        auto store = openStore();
        QString read;
        if (key == QLatin1String("notification")) {
            const auto value = runTask(store->readBool(key));
            read = value ? (*value ? QStringLiteral("true") : QStringLiteral("false")) : QString();
        } else {
            const auto value = runTask(store->readInt(key));
            read = value ? QString::number(*value) : QString();
        }
        QCOMPARE(read, expected);
        QCOMPARE(log.lines().filter(key).size(), expected.isEmpty() ? 1 : 0);
        // A value of the wrong form, or a key we do not know, is no reason to move the file.
        QVERIFY(movedAside().isEmpty());
    }

    void unreadableFileIsMovedAsideAndTheStoreStartsClean_data()
    {
        QTest::addColumn<QByteArray>("garbage");
        QTest::newRow("binary") << QByteArray("\x01\x02\xff") + "not a settings file\n";
        QTest::newRow("unclosed section") << QByteArray("[General\ncopy_tries=3\n");
        QTest::newRow("line without a value") << QByteArray("[General]\ncopy_tries=3\njust words\n");
        QTest::newRow("NUL bytes") << QByteArray("[General]\ncopy_tries=3\n\0\0\0", 26);
        QTest::newRow("invalid UTF-8") << QByteArray("[General]\ncopy_tries=\xc3\x28\n");
        // Well formed, but far too large to be ours: reading it costs seconds and hundreds of MB.
        QTest::newRow("larger than 1 MiB") << QByteArray("[General]\ncopy_tries=3\n") + QByteArray(";\n").repeated(512 * 1024);
    }

    void unreadableFileIsMovedAsideAndTheStoreStartsClean()
    {
        QFETCH(QByteArray, garbage);
        writeFile(garbage);
        LogCapture log;
        auto store = openStore();
        QCOMPARE(movedAside().size(), 1);
        QCOMPARE(log.lines().filter(QStringLiteral("could not be parsed")).size(), 1);
        QFile aside(QFileInfo(m_path).absolutePath() + QLatin1Char('/') + movedAside().at(0));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), garbage);

        QCOMPARE(runTask(store->readInt(QStringLiteral("copy_tries"))), std::nullopt);
        QVERIFY(runTask(store->writeInt(QStringLiteral("copy_tries"), 3)));
        QCOMPARE(runTask(openStore()->readInt(QStringLiteral("copy_tries"))), std::optional<qint64>(3));
    }

    void everyReadSeesTheLastWriteAndTheLastWriteLands()
    {
        auto store = openStore();
        // Writes started one after another, none awaited: the worker has all of them queued at
        // once while reads go on.
        std::vector<QCoro::Task<bool>> writes;
        for (qint64 value = 1; value <= 300; ++value) {
            writes.push_back(store->writeInt(QStringLiteral("total_chars"), value));
            writes.push_back(store->writeBool(QStringLiteral("notification"), value % 2 == 1));
            QCOMPARE(runTask(store->readInt(QStringLiteral("total_chars"))), std::optional<qint64>(value));
            QCOMPARE(runTask(store->readBool(QStringLiteral("notification"))), std::optional<bool>(value % 2 == 1));
        }
        writes.push_back(store->writeStringList(QStringLiteral("names"), {QStringLiteral("a, b"), QStringLiteral("c")}));
        QCOMPARE(runTask(store->readStringList(QStringLiteral("names"))),
                 std::optional<QStringList>({QStringLiteral("a, b"), QStringLiteral("c")}));
        for (auto &write : writes)
            QVERIFY(runTask(std::move(write)));
        QCOMPARE(runTask(store->readInt(QStringLiteral("total_chars"))), std::optional<qint64>(300));

        // On disk, in the order they were made.
        auto reopened = openStore();
        QCOMPARE(runTask(reopened->readInt(QStringLiteral("total_chars"))), std::optional<qint64>(300));
        QCOMPARE(runTask(reopened->readBool(QStringLiteral("notification"))), std::optional<bool>(false));
        QCOMPARE(runTask(reopened->readStringList(QStringLiteral("names"))),
                 std::optional<QStringList>({QStringLiteral("a, b"), QStringLiteral("c")}));
    }

    void writesStillQueuedAtTheEndAreOnDisk()
    {
        {
            auto store = openStore();
            for (qint64 value = 1; value <= 200; ++value)
                (void)store->writeInt(QStringLiteral("total_chars"), value);
            // The store goes with its writes queued and their answers never looked at.
        }
        QCOMPARE(runTask(openStore()->readInt(QStringLiteral("total_chars"))), std::optional<qint64>(200));
    }

    void aFailedWriteLeavesWhatIsOnDisk()
    {
        auto store = openStore();
        QVERIFY(runTask(store->writeInt(QStringLiteral("copy_tries"), 3)));
        QDir(configHome() + QStringLiteral("/fennory")).removeRecursively();
        QFile blocker(configHome() + QStringLiteral("/fennory"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(runTask(store->writeInt(QStringLiteral("copy_tries"), 4)), false);
        QCOMPARE(runTask(store->readInt(QStringLiteral("copy_tries"))), std::nullopt);
    }

    void somethingOtherThanAFileIsMovedAsideUnopened_data()
    {
        QTest::addColumn<QString>("kind");
        // A FIFO nobody writes to: opening it for reading would block for good.
        QTest::newRow("fifo") << QStringLiteral("fifo");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("socket") << QStringLiteral("socket");
    }

    void somethingOtherThanAFileIsMovedAsideUnopened()
    {
        QFETCH(QString, kind);
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        QLocalServer server;
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(m_path + QStringLiteral("/inside")));
        else
            QVERIFY(server.listen(m_path));

        LogCapture log;
        auto store = openStore();
        QCOMPARE(QDir(QFileInfo(m_path).absolutePath()).entryList({QStringLiteral("settings.ini.unreadable-*")},
                                                                  QDir::AllEntries | QDir::System).size(), 1);
        QCOMPARE(log.lines().filter(QStringLiteral("not a regular file")).size(), 1);
        QCOMPARE(runTask(store->readInt(QStringLiteral("copy_tries"))), std::nullopt);
        QVERIFY(runTask(store->writeInt(QStringLiteral("copy_tries"), 3)));
        QVERIFY(QFileInfo(m_path).isFile());
        QCOMPARE(runTask(openStore()->readInt(QStringLiteral("copy_tries"))), std::optional<qint64>(3));
    }

    // Another program replaces the file while the store runs: its kind of intruder, and whether
    // the store's next operation is a read or a write.
    void fileSwappedInWhileRunningIsMovedAsideAndTheValuesLastReadComeBack_data()
    {
        QTest::addColumn<QString>("intruder");
        QTest::addColumn<bool>("readFirst");
        for (const bool readFirst : {true, false}) {
            const char *operation = readFirst ? "then a read" : "then a write";
            // Its copy_tries=3 must never be taken: parsing it would stall every read.
            QTest::addRow("64 MiB, %s", operation) << QStringLiteral("large") << readFirst;
            QTest::addRow("not INI, %s", operation) << QStringLiteral("binary") << readFirst;
            // Opening it for reading without a writer would block for good.
            QTest::addRow("FIFO, %s", operation) << QStringLiteral("fifo") << readFirst;
            QTest::addRow("folder, %s", operation) << QStringLiteral("folder") << readFirst;
            QTest::addRow("dangling link, %s", operation) << QStringLiteral("dangling link") << readFirst;
        }
    }

    void fileSwappedInWhileRunningIsMovedAsideAndTheValuesLastReadComeBack()
    {
        QFETCH(QString, intruder);
        QFETCH(bool, readFirst);
        writeFile("[General]\ncopy_tries=5\nunknown_key=kept\n");
        auto store = openStore();
        QCOMPARE(runTask(store->readInt(QStringLiteral("copy_tries"))), std::optional<qint64>(5));

        const QString incoming = m_path + QStringLiteral(".incoming");
        const QByteArray name = QFile::encodeName(m_path);
        QByteArray large;
        if (intruder == QLatin1String("large") || intruder == QLatin1String("binary")) {
            QFile file(incoming);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (intruder == QLatin1String("large")) {
                large = "[General]\ncopy_tries=3\n" + QByteArray(";\n").repeated(32 * 1024 * 1024);
                file.write(large);
            } else {
                file.write("\x01\x02\xff copy_tries=3\n");
            }
            file.close();
            // Renamed over ours, as programs replace files.
            QCOMPARE(::rename(QFile::encodeName(incoming).constData(), name.constData()), 0);
        } else {
            QVERIFY(QFile::remove(m_path));
            if (intruder == QLatin1String("fifo"))
                QCOMPARE(::mkfifo(name.constData(), 0600), 0);
            else if (intruder == QLatin1String("folder"))
                QVERIFY(QDir().mkpath(m_path + QStringLiteral("/inside")));
            else
                QVERIFY(QFile::link(m_path + QStringLiteral(".gone"), m_path));
        }

        LogCapture log;
        if (readFirst) {
            QCOMPARE(runTask(store->readInt(QStringLiteral("copy_tries"))), std::optional<qint64>(5));
        } else {
            QVERIFY(runTask(store->writeBool(QStringLiteral("notification"), true)));
            QCOMPARE(runTask(store->readInt(QStringLiteral("copy_tries"))), std::optional<qint64>(5));
        }
        QTRY_COMPARE(log.lines().filter(QStringLiteral("and put back the values last read")).size(), 1);
        QTRY_VERIFY(QFileInfo(m_path).isFile());
        QTRY_COMPARE(spawnedTasksRunning(), 0);

        // Kept aside as it was.
        const QStringList aside = QDir(QFileInfo(m_path).absolutePath())
                                      .entryList({QStringLiteral("settings.ini.unreadable-*")},
                                                 QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        QCOMPARE(aside.size(), 1);
        if (!large.isEmpty())
            QCOMPARE(QFileInfo(QFileInfo(m_path).absolutePath() + QLatin1Char('/') + aside.at(0)).size(), large.size());

        // The user's values are on disk again, with the write made meanwhile and the key we do
        // not know, and a restart finds them.
        QVERIFY(QFileInfo(m_path).size() < 1024);
        auto restarted = openStore();
        QCOMPARE(runTask(restarted->readInt(QStringLiteral("copy_tries"))), std::optional<qint64>(5));
        QCOMPARE(runTask(restarted->readBool(QStringLiteral("notification"))),
                 readFirst ? std::nullopt : std::optional<bool>(true));
        QSettings settings(m_path, QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("unknown_key")).toString(), QStringLiteral("kept"));
        // Once is enough: the file put back is fit, and nothing more is moved.
        QCOMPARE(runTask(store->readInt(QStringLiteral("copy_tries"))), std::optional<qint64>(5));
        QCOMPARE(log.lines().filter(QStringLiteral("moved it to")).size(), 1);
    }

    // Reads answer what the file holds while writes are on their way, before the first read and
    // after it.
    void readsWhileWritesAreQueuedSeeTheFile()
    {
        writeFile("[General]\ncopy_tries=5\nnotification=true\n");
        auto store = openStore();
        QCoro::Task<bool> first = store->writeInt(QStringLiteral("total_chars"), 7);
        QCOMPARE(runTask(store->readInt(QStringLiteral("copy_tries"))), std::optional<qint64>(5));
        QCoro::Task<bool> second = store->writeInt(QStringLiteral("total_chars"), 9);
        QCOMPARE(runTask(store->readBool(QStringLiteral("notification"))), std::optional<bool>(true));
        QVERIFY(runTask(std::move(first)));
        QVERIFY(runTask(std::move(second)));
        QCOMPARE(runTask(store->readInt(QStringLiteral("copy_tries"))), std::optional<qint64>(5));
        QCOMPARE(runTask(store->readInt(QStringLiteral("total_chars"))), std::optional<qint64>(9));
    }

    void fileChangedByAnotherProgramIsReadAgain_data()
    {
        QTest::addColumn<bool>("renamedOver");
        QTest::newRow("renamed over") << true;
        QTest::newRow("rewritten in place, another size") << false;
    }

    void fileChangedByAnotherProgramIsReadAgain()
    {
        QFETCH(bool, renamedOver);
        writeFile("[General]\ncopy_tries=5\n");
        auto store = openStore();
        QCOMPARE(runTask(store->readInt(QStringLiteral("copy_tries"))), std::optional<qint64>(5));
        const QByteArray changed = "[General]\ncopy_tries=12\nnotification=true\n";
        if (renamedOver) {
            const QString incoming = m_path + QStringLiteral(".incoming");
            QFile file(incoming);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(changed);
            file.close();
            QCOMPARE(::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(m_path).constData()), 0);
        } else {
            writeFile(changed);
        }
        QCOMPARE(runTask(store->readInt(QStringLiteral("copy_tries"))), std::optional<qint64>(12));
        QCOMPARE(runTask(store->readBool(QStringLiteral("notification"))), std::optional<bool>(true));
        // Removed: every value is absent again.
        QVERIFY(QFile::remove(m_path));
        QCOMPARE(runTask(store->readInt(QStringLiteral("copy_tries"))), std::nullopt);
        QVERIFY(movedAside().isEmpty());
    }

    // Writes of one key in a burst leave the disk to the last, and each answers when the value
    // is durable: true when it is, false for every one of them when the disk refused the last.
    void supersededWriteAnswersAsTheDiskDid_data()
    {
        QTest::addColumn<bool>("diskTakesIt");
        QTest::newRow("taken") << true;
        QTest::newRow("refused") << false;
    }

    void supersededWriteAnswersAsTheDiskDid()
    {
        QFETCH(bool, diskTakesIt);
        if (!diskTakesIt) {
            QDir().mkpath(configHome());
            QFile blocker(configHome() + QStringLiteral("/fennory"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        auto store = openStore();
        std::vector<QCoro::Task<bool>> writes;
        for (qint64 total = 1; total <= 5; ++total)
            writes.push_back(store->writeInt(QStringLiteral("total_chars"), total));
        for (QCoro::Task<bool> &write : writes)
            QCOMPARE(runTask(std::move(write)), diskTakesIt);
        if (diskTakesIt)
            QCOMPARE(runTask(openStore()->readInt(QStringLiteral("total_chars"))), std::optional<qint64>(5));
    }

    void refusedWriteAnswersFalseEachTime()
    {
        // A file where the folder must be: the disk refuses, whoever we are.
        QDir().mkpath(configHome());
        QFile blocker(configHome() + QStringLiteral("/fennory"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        LogCapture log;
        auto store = openStore();
        QCOMPARE(runTask(store->writeInt(QStringLiteral("copy_tries"), 4)), false);
        QCOMPARE(runTask(store->writeBool(QStringLiteral("notification"), true)), false);
        QCOMPARE(log.lines().filter(QStringLiteral("could not be written")).size(), 2);

        // Each write is judged on its own: once the disk takes it again, the answer is true.
        QVERIFY(QFile::remove(configHome() + QStringLiteral("/fennory")));
        QCOMPARE(runTask(store->writeInt(QStringLiteral("copy_tries"), 4)), true);
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
