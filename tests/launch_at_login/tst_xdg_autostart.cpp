// SPDX-License-Identifier: MIT
#include "registration_files.h"

#include "core/platform_error.h"
#include "support/run_task.h"
#include "xdg_autostart.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

using namespace fennory;

namespace {

// Ends with a newline while still inside the [Desktop Entry] group, so a line appended to it
// belongs to that group unless it opens another one.
const QByteArray entryStart = "[Desktop Entry]\nType=Application\nName=Fennory\nExec=/usr/bin/fennory\n";

LaunchConfiguration simpleConfiguration()
{
    return {QStringLiteral("Fennory"), QStringLiteral("/usr/bin/fennory"), {}};
}

} // namespace

// Works on `XdgAutostart` directly, because the exact bytes of the entry, its Hidden key and the
// choice of config folder have no counterpart in the launch agent.
class XdgAutostartTest : public QObject
{
    Q_OBJECT

private slots:
    void writesTheWholeEntry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("executablePath");
        QTest::addColumn<QStringList>("arguments");
        // Raw strings show the backslashes as they stand in the file. Traced for the argument a\b:
        // quoting gives "a\\b", and the string escapes then give "a\\\\b". 100% becomes 100%% and
        // needs no quotes, while the empty argument becomes "" so that it is not lost. TryExec
        // holds a bare path, so it gets neither the quotes nor the doubled %.
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("plain") << QStringLiteral("Fennory") << QStringLiteral("/usr/bin/fennory") << QStringList()
                               << QByteArray(R"x([Desktop Entry]
Type=Application
Name=Fennory
Exec=/usr/bin/fennory
TryExec=/usr/bin/fennory
Icon=org.fennory.Fennory
Terminal=false
X-GNOME-Autostart-enabled=true
)x");

        // Quoting first (", `, $ and \ escaped inside quotes), then the string escapes double every
        // backslash; % is doubled with or without quotes.
        QTest::newRow("quoted and escaped")
            << QStringLiteral("Fen\\Nory\nBeta ") << QStringLiteral("/opt/My Apps/fen$nory 50%")
            << QStringList{QStringLiteral("100%"), QStringLiteral("a\\b"), QStringLiteral("--x=\"y\""),
                           QStringLiteral("`id`"), QStringLiteral("plain"), QString()}
            << QByteArray(R"x([Desktop Entry]
Type=Application
Name=Fen\\Nory\nBeta\s
Exec="/opt/My Apps/fen\\$nory 50%%" 100%% "a\\\\b" "--x=\\"y\\"" "\\`id\\`" plain ""
TryExec=/opt/My Apps/fen$nory 50%
Icon=org.fennory.Fennory
Terminal=false
X-GNOME-Autostart-enabled=true
)x");
    }
    void writesTheWholeEntry()
    {
        QFETCH(QString, name);
        QFETCH(QString, executablePath);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, expected);
        ScratchHome scratch;
        XdgAutostart launch;
        launch.configure({name, executablePath, arguments});

        runTask(launch.enable());

        // A comparison byte by byte, so the order of the keys and the final newline count too.
        QCOMPARE(readWholeFile(autostartPath(scratch.configHome())), expected);
    }

    void hiddenEntryReadsDisabled_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("Hidden=true") << entryStart + "Hidden=true\n" << false;
        QTest::newRow("spaces around the equals sign") << entryStart + "Hidden = true\n" << false;
        QTest::newRow("Hidden=false") << entryStart + "Hidden=false\n" << true;
        QTest::newRow("no Hidden key") << entryStart << true;
        // Hidden applies to the group it stands in; a reader that searches the file without
        // following groups would wrongly report this entry as off.
        QTest::newRow("Hidden in another group") << entryStart + "[Desktop Action Quit]\nHidden=true\n" << true;
        QTest::newRow("commented out") << entryStart + "#Hidden=true\n" << true;
        QTest::newRow("longer key") << entryStart + "X-Hidden=true\n" << true;
    }
    void hiddenEntryReadsDisabled()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, enabled);
        ScratchHome scratch;
        const QString path = autostartPath(scratch.configHome());
        // Written by hand and not by `enable`, because the backend itself writes no Hidden key.
        QVERIFY(writeWholeFile(path, content));
        XdgAutostart launch;
        launch.configure(simpleConfiguration());

        QCOMPARE(runTask(launch.isEnabled()), enabled);

        // Turning it on again replaces the entry, switch included.
        runTask(launch.enable());
        QCOMPARE(runTask(launch.isEnabled()), true);
        // Holds for the rows with a comment, another group or X-Hidden too, so `enable` has to
        // write the entry anew; editing the Hidden line in place would not pass.
        QVERIFY(!readWholeFile(path).contains("Hidden"));
    }

    // What a desktop would not start from: read as no registration without being waited on or
    // read whole, except a file too large to judge, which is an error; enabling replaces either.
    void entryThatIsNoSmallFile_data()
    {
        QTest::addColumn<QString>("kind");
        // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so
        // a backend that simply opened the path would hang the test.
        QTest::newRow("FIFO") << QStringLiteral("fifo");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("over 1 MiB") << QStringLiteral("large");
    }
    void entryThatIsNoSmallFile()
    {
        QFETCH(QString, kind);
        ScratchHome scratch;
        const QString path = autostartPath(scratch.configHome());
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        // The large file is the 68 bytes of `entryStart` plus 1048576 times '#', just past the
        // limit. The filler is one long comment line, so the entry is otherwise valid and its size
        // is the sole reason to reject it.
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeWholeFile(path, entryStart + QByteArray(1024 * 1024, '#')));
        XdgAutostart launch;
        launch.configure(simpleConfiguration());

        if (kind == QLatin1String("large")) {
            // Stays empty when nothing is thrown, so the check below fails for a missing error as
            // well as for a wrong message.
            QString error;
            try {
                runTask(launch.isEnabled());
            } catch (const PlatformError &failure) {
                error = QString::fromUtf8(failure.what());
            }
            QVERIFY2(error.contains(path + QStringLiteral(" is larger than 1 MiB")), qPrintable(error));
        } else {
            QCOMPARE(runTask(launch.isEnabled()), false);
        }
        if (kind == QLatin1String("folder"))
            return; // a folder is not replaced by a rename
        // The new entry has to take the place of what is there. Opening the FIFO to write into it
        // would block as well, since nobody reads from it.
        runTask(launch.enable());
        QCOMPARE(runTask(launch.isEnabled()), true);
    }

    void configFolderFallsBackToHome_data()
    {
        QTest::addColumn<bool>("homeSet");
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<QString>("expectedConfigHome");
        // In configHome, "@" stands for the scratch root.
        QTest::newRow("unset") << true << QByteArray() << QStringLiteral("home/.config");
        QTest::newRow("empty") << true << QByteArray("") << QStringLiteral("home/.config");
        QTest::newRow("relative") << true << QByteArray("relative/config") << QStringLiteral("home/.config");
        // The root is a temporary folder made when the test runs, after this table is built, so
        // its path cannot be written here.
        QTest::newRow("absolute") << true << QByteArray("@/elsewhere") << QStringLiteral("elsewhere");
        QTest::newRow("absolute without HOME") << false << QByteArray("@/elsewhere") << QStringLiteral("elsewhere");
    }
    void configFolderFallsBackToHome()
    {
        QFETCH(bool, homeSet);
        QFETCH(QByteArray, configHome);
        QFETCH(QString, expectedConfigHome);
        ScratchHome scratch;
        // The null value of the "unset" row is left alone, because `setOrUnsetEnv` tells "unset"
        // from "empty" by it. The empty and relative values contain no "@" and stay as they are.
        if (!configHome.isNull())
            configHome.replace('@', QFile::encodeName(scratch.root()));
        // Overrides the value `ScratchHome` has just set; its restorer brings back the original
        // when the test ends.
        setOrUnsetEnv("XDG_CONFIG_HOME", configHome);
        if (!homeSet)
            qunsetenv("HOME");
        const QString path = autostartPath(scratch.root() + QLatin1Char('/') + expectedConfigHome);
        XdgAutostart launch;
        launch.configure(simpleConfiguration());

        runTask(launch.enable());

        // A relative or empty value has to be passed over in favour of HOME, not reported as an
        // error, as long as HOME itself is usable.
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        QCOMPARE(runTask(launch.isEnabled()), true);
        // `disable` has to arrive at the same folder as `enable`; with a different fallback it
        // would find no file, succeed, and leave the entry behind.
        runTask(launch.disable());
        QVERIFY(!QFileInfo::exists(path));
    }
};

QTEST_GUILESS_MAIN(XdgAutostartTest)
#include "tst_xdg_autostart.moc"
