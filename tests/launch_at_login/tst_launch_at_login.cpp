// SPDX-License-Identifier: MIT
// Behaviour both registrations share, each test run against the launch agent and the autostart entry.
#include "registration_files.h"

#include "core/platform_error.h"
#include "launch_agent_plist.h"
#include "launch_at_login_backend.h"
#include "support/run_task.h"
#include "xdg_autostart.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace fennory;

namespace {

// The space in the name is carried into the launch agent's file name and into the name field of
// both formats, so the basic tests already cover a name that is not a single word.
const auto appName = QStringLiteral("Fennory Test");
const auto executable = QStringLiteral("/opt/fennory/bin/fennory");

// Uses `appName`, so `registrationPath(backend, appName)` points at the file this configuration
// leads to. The one argument lets a test notice a command written without its arguments.
LaunchConfiguration simpleConfiguration()
{
    return {appName, executable, {QStringLiteral("--hidden")}};
}

// A data column type, so that `missingHomeFails` can run the same broken environments against each
// of the three operations.
enum class Operation { IsEnabled, Enable, Disable };

// The answer of `isEnabled` is dropped because the caller asks just one thing: whether a
// `PlatformError` comes out of `runTask`. With no default case, a compiler that warns about
// unhandled enumerators points here when one is added.
void perform(LaunchAtLogin &launch, Operation operation)
{
    switch (operation) {
    case Operation::IsEnabled:
        runTask(launch.isEnabled());
        return;
    case Operation::Enable:
        runTask(launch.enable());
        return;
    case Operation::Disable:
        runTask(launch.disable());
        return;
    }
}

// Supplies the last part of the row tags in `missingHomeFails_data`, so a failing row says which
// operation it ran.
const char *operationName(Operation operation)
{
    switch (operation) {
    case Operation::IsEnabled:
        return "isEnabled";
    case Operation::Enable:
        return "enable";
    case Operation::Disable:
        return "disable";
    }
    // Reached only by a value outside the enumerators; it keeps the function from ending without a
    // return value.
    return "";
}

// A backend added here joins the tables that loop over this array. Rows that name a backend
// themselves, as in `fileWhereFolderMustBe_data`, have to be extended by hand.
constexpr Backend backends[] = {Backend::LaunchAgent, Backend::Autostart};

// The column name has to stay "backend": `QFETCH(Backend, backend)` looks the column up by the
// name of the variable it declares.
void addBackendRows()
{
    QTest::addColumn<Backend>("backend");
    for (const Backend backend : backends)
        QTest::newRow(backendName(backend)) << backend;
}

// Hidden entries are listed too, so a leftover temporary file whose name starts with a dot would
// show up. A folder that does not exist also gives an empty list, so an empty result alone does
// not prove that the folder is there.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// `addColumn` and `QFETCH` need their types known to Qt's meta-type system. The macro specialises
// a Qt template, so it has to stand outside the unnamed namespace that holds `Operation`.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(fennory::LaunchConfiguration)

class LaunchAtLoginTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot with the `_data` suffix first, then runs the slot of the same name
    // once per row. Both names have to change together, or the test loses its rows.
    void freshStateIsOff_data() { addBackendRows(); }
    void freshStateIsOff()
    {
        QFETCH(Backend, backend);
        ScratchHome scratch;
        const auto launch = makeBackend(backend);
        launch->configure(simpleConfiguration());

        // Neither the file nor its folder exists yet. That has to read as "off" and not as an
        // error.
        QCOMPARE(runTask(launch->isEnabled()), false);
        // Asking creates nothing.
        QCOMPARE(entriesOf(scratch.home()), QStringList());
        QVERIFY(!QFileInfo::exists(scratch.configHome()));
    }

    void enableCreatesFoldersAndFile_data() { addBackendRows(); }
    void enableCreatesFoldersAndFile()
    {
        QFETCH(Backend, backend);
        ScratchHome scratch;
        const QString path = scratch.registrationPath(backend, appName);
        // Makes sure `enable` really has folders to create: Library/LaunchAgents below the home
        // for the launch agent, and the config folder with autostart inside it for the other
        // backend.
        QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
        const auto launch = makeBackend(backend);
        launch->configure(simpleConfiguration());

        runTask(launch->enable());

        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(runTask(launch->isEnabled()), true);
        // The file is the state: a fresh instance sees it too.
        const auto other = makeBackend(backend);
        other->configure(simpleConfiguration());
        QCOMPARE(runTask(other->isEnabled()), true);
        // The content is judged by the tests' own reader and not by the backend's `isEnabled`, so
        // a file the backend accepts but its consumer could not read still fails here.
        const auto registration = readRegistration(backend, path);
        // A failed check puts the raw file into the message and returns from the test, so the
        // lines below do not dereference an empty optional.
        QVERIFY2(registration, readWholeFile(path).constData());
        QCOMPARE(registration->name, appName);
        QCOMPARE(registration->command, QStringList({executable, QStringLiteral("--hidden")}));
    }

    void disableWithoutFileSucceeds_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<bool>("folderExists");
        // Two ways to have no registration: the folder is missing as well, or just the file is.
        // `disable` has to take both as already done.
        for (const Backend backend : backends) {
            QTest::addRow("%s/no folder", backendName(backend)) << backend << false;
            QTest::addRow("%s/empty folder", backendName(backend)) << backend << true;
        }
    }
    void disableWithoutFileSucceeds()
    {
        QFETCH(Backend, backend);
        QFETCH(bool, folderExists);
        ScratchHome scratch;
        const QString path = scratch.registrationPath(backend, appName);
        if (folderExists)
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const auto launch = makeBackend(backend);
        launch->configure(simpleConfiguration());

        QVERIFY_THROWS_NO_EXCEPTION(runTask(launch->disable()));

        QCOMPARE(runTask(launch->isEnabled()), false);
        QVERIFY(!QFileInfo::exists(path));
    }

    void disableRemovesRegistration_data() { addBackendRows(); }
    void disableRemovesRegistration()
    {
        QFETCH(Backend, backend);
        ScratchHome scratch;
        const QString path = scratch.registrationPath(backend, appName);
        const auto launch = makeBackend(backend);
        launch->configure(simpleConfiguration());
        runTask(launch->enable());
        // Without this check, an `enable` that wrote nothing would make the later "file is gone"
        // check pass for the wrong reason.
        QVERIFY(QFileInfo::exists(path));

        runTask(launch->disable());

        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(runTask(launch->isEnabled()), false);
        // Disabling again with the same object has to succeed too, although the file it removed
        // before is no longer there.
        QVERIFY_THROWS_NO_EXCEPTION(runTask(launch->disable()));
    }

    void enableTwiceReplaces_data() { addBackendRows(); }
    void enableTwiceReplaces()
    {
        QFETCH(Backend, backend);
        ScratchHome scratch;
        const QString path = scratch.registrationPath(backend, appName);
        const auto launch = makeBackend(backend);
        launch->configure({appName, QStringLiteral("/opt/first/fennory"), {QStringLiteral("--one")}});
        runTask(launch->enable());
        // Differs from the first command in both the executable and the number of arguments.
        // `first()` becomes the executable and `mid(1)` the arguments "--two" and "--three", so
        // `second` is also the complete command expected back.
        const QStringList second{QStringLiteral("/opt/second/fennory"), QStringLiteral("--two"), QStringLiteral("--three")};
        // The name stays the same on purpose, because the launch agent's path depends on it;
        // another name would lead to a second file instead of a replacement.
        launch->configure({appName, second.first(), second.mid(1)});

        runTask(launch->enable());

        const auto registration = readRegistration(backend, path);
        QVERIFY2(registration, readWholeFile(path).constData());
        QCOMPARE(registration->command, second);
        // A parsed registration carries just the name and the command. The executable is also
        // written elsewhere, as in TryExec of the autostart entry, so the raw bytes are searched
        // for the old path.
        QVERIFY(!readWholeFile(path).contains("first"));
        // Replaced in place: no second registration and no leftover temporary file.
        QCOMPARE(entriesOf(QFileInfo(path).absolutePath()), QStringList(QFileInfo(path).fileName()));
        QCOMPARE(runTask(launch->isEnabled()), true);
    }

    // 14 cases for two backends make 28 rows. Each case puts characters that one of the formats
    // treats specially into the name, the path or the arguments. The same strings run against both
    // backends, so an escape meant for one format must not leak into the other.
    void nameAndCommandRoundTrip_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("executablePath");
        QTest::addColumn<QStringList>("arguments");
        struct Case
        {
            // A plain C string, because `addRow` builds the row tag with printf-style formatting.
            const char *tag;
            QString name;
            QString executablePath;
            QStringList arguments;
        };
        const Case cases[] = {
            {"spaces", QStringLiteral("Fennory Beta"), QStringLiteral("/home/user/My Apps/fen nory"),
             {QStringLiteral("--start minimized"), QStringLiteral("two  spaces")}},
            {"double quotes", QStringLiteral("Fen \"nory\""), QStringLiteral("/opt/\"quoted\"/fennory"),
             {QStringLiteral("say \"hi\""), QStringLiteral("\"")}},
            {"backslashes", QStringLiteral("Back\\slash"), QStringLiteral("/opt/back\\slash/fen\\\\nory"),
             {QStringLiteral("a\\b"), QStringLiteral("\\"), QStringLiteral("end\\")}},
            {"dollar and backtick", QStringLiteral("$USER `id`"), QStringLiteral("/opt/$HOME/`id`/fennory"),
             {QStringLiteral("$(id)"), QStringLiteral("`uname`"), QStringLiteral("$")}},
            {"ampersand and angle brackets", QStringLiteral("Fen & <nory>"), QStringLiteral("/opt/a&b/<c>/fennory"),
             {QStringLiteral("x>y"), QStringLiteral("&"), QStringLiteral("<")}},
            {"percent", QStringLiteral("100% Fennory"), QStringLiteral("/opt/100%/fen%%nory%u"),
             {QStringLiteral("%f"), QStringLiteral("%"), QStringLiteral("%%")}},
            {"non-ASCII", QStringLiteral("Fennöry 剪贴板"), QStringLiteral("/home/zoë/Программы/fennory"),
             {QStringLiteral("—ünïcode"), QStringLiteral("😀")}},
            {"other shell characters", QStringLiteral("a;b|c"), QStringLiteral("/opt/a;b|c*d?e#f(g)~h'i/fennory"),
             {QStringLiteral("'single'"), QStringLiteral("#"), QStringLiteral("~")}},
            {"empty argument", QStringLiteral("Fennory"), QStringLiteral("/opt/fennory"),
             {QString(), QStringLiteral("after-empty")}},
            {"whitespace controls", QStringLiteral("Line\nbreak\tand\rreturn"),
             QStringLiteral("/opt/new\nline/tab\tbed/fennory"), {QStringLiteral("carriage\rreturn"), QStringLiteral("\n")}},
            {"spaces at the ends", QStringLiteral("  padded name  "), QStringLiteral("/opt/trailing space /fennory "),
             {QStringLiteral(" lead"), QStringLiteral("trail ")}},
            {"markup lookalikes", QStringLiteral("&amp; &lt;"), QStringLiteral("/opt/&amp;/&#38;/fennory"),
             {QStringLiteral("<![CDATA[x]]>"), QStringLiteral("]]>")}},
            // Found by fuzzing: readers trim only ASCII blanks around a value, so a no-break or em
            // space at either end is part of it.
            {"Unicode spaces at the ends", QStringLiteral("\u00a0Fennory\u2003"), QStringLiteral("/opt/fennory\u00a0"),
             {QStringLiteral("\u00a0"), QStringLiteral("\u3000x")}},
            {"escape lookalikes", QStringLiteral("\\s\\n"), QStringLiteral("/opt/\\s\\n\\t/fennory"),
             {QStringLiteral("\\\""), QStringLiteral("\\$"), QStringLiteral("\\\\")}},
        };
        for (const Backend backend : backends) {
            // As an example of what a row demands, the "percent" path /opt/100%/fen%%nory%u has to
            // stand in an autostart Exec as /opt/100%%/fen%%%%nory%%u, since the reader turns each
            // %% into one %. Written as it is, %u would be taken for a field code.
            for (const Case &c : cases)
                QTest::addRow("%s/%s", backendName(backend), c.tag) << backend << c.name << c.executablePath << c.arguments;
        }
    }
    void nameAndCommandRoundTrip()
    {
        QFETCH(Backend, backend);
        QFETCH(QString, name);
        QFETCH(QString, executablePath);
        QFETCH(QStringList, arguments);
        ScratchHome scratch;
        const auto launch = makeBackend(backend);
        launch->configure({name, executablePath, arguments});

        runTask(launch->enable());

        // The launch agent's file is named after `name`, so its path changes from row to row. The
        // names in the table hold no slash, which would make a folder out of part of the name.
        const QString path = scratch.registrationPath(backend, name);
        const auto registration = readRegistration(backend, path);
        QVERIFY2(registration, readWholeFile(path).constData());
        QCOMPARE(registration->name, name);
        // Comparing lists and not joined text catches wrong splitting: "--start minimized" has to
        // come back as one argument, and the empty argument has to keep its place before
        // "after-empty".
        QCOMPARE(registration->command, QStringList{executablePath} + arguments);
        QCOMPARE(runTask(launch->isEnabled()), true);
    }

    void unusableConfigurationIsRefused_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<LaunchConfiguration>("configuration");
        for (const Backend backend : backends) {
            const char *name = backendName(backend);
            // A default-made configuration stands for calling `enable` without having set a usable
            // one; its name and executable are both empty.
            QTest::addRow("%s/not configured", name) << backend << LaunchConfiguration{};
            QTest::addRow("%s/no name", name) << backend << LaunchConfiguration{QString(), executable, {}};
            QTest::addRow("%s/no executable", name) << backend << LaunchConfiguration{appName, QString(), {}};
            QTest::addRow("%s/relative executable", name)
                << backend << LaunchConfiguration{appName, QStringLiteral("bin/fennory"), {}};
            // These rows mark the limit of what can be written. Newline, tab and carriage return
            // have to survive the round trip above, while characters such as 0x01 and 0x1b have to
            // be refused.
            QTest::addRow("%s/control character in name", name)
                << backend << LaunchConfiguration{QStringLiteral("Fen\x01nory"), executable, {}};
            QTest::addRow("%s/control character in executable", name)
                << backend << LaunchConfiguration{appName, QStringLiteral("/opt/fen\x1bnory"), {}};
            // The first argument is acceptable, so a check that stops after one argument would
            // miss the bad one.
            QTest::addRow("%s/control character in argument", name)
                << backend << LaunchConfiguration{appName, executable, {QStringLiteral("ok"), QStringLiteral("a\x7f\x02")}};
        }
        // The name is the launch agent's file name.
        QTest::newRow("launch agent/name leaving the folder")
            << Backend::LaunchAgent << LaunchConfiguration{QStringLiteral("../../escaped"), executable, {}};
    }
    void unusableConfigurationIsRefused()
    {
        QFETCH(Backend, backend);
        QFETCH(LaunchConfiguration, configuration);
        ScratchHome scratch;
        // Both folders exist, so a write that should not happen would succeed, even one that a
        // name like "../x" sends to another folder.
        const QString agents = scratch.home() + QStringLiteral("/Library/LaunchAgents");
        const QString autostart = scratch.configHome() + QStringLiteral("/autostart");
        QVERIFY(QDir().mkpath(agents));
        QVERIFY(QDir().mkpath(autostart));
        const auto launch = makeBackend(backend);
        // Stands outside the exception check below: configuring has to accept the values without
        // throwing, and the refusal comes from `enable`.
        launch->configure(configuration);

        QVERIFY_THROWS_EXCEPTION(PlatformError, runTask(launch->enable()));

        QCOMPARE(entriesOf(agents), QStringList());
        QCOMPARE(entriesOf(autostart), QStringList());
        // Catches names that climb out of the folder. From home/Library/LaunchAgents,
        // "../../escaped" leads to a file directly in home, which this list would show; a climb of
        // one level would show up in the list of Library below.
        QCOMPARE(entriesOf(scratch.home()), QStringList(QStringLiteral("Library")));
        QCOMPARE(entriesOf(scratch.home() + QStringLiteral("/Library")), QStringList(QStringLiteral("LaunchAgents")));
    }

    void missingHomeFails_data()
    {
        QTest::addColumn<Backend>("backend");
        // Both variables are unusable in each row. The autostart backend can do with either one,
        // so a single good value would let its operations succeed.
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<Operation>("operation");
        struct Environment
        {
            const char *tag;
            // Null and empty differ here: `QByteArray()` makes `setOrUnsetEnv` remove the
            // variable, while `QByteArray("")` sets it to an empty value.
            QByteArray home;
            QByteArray configHome;
        };
        const Environment environments[] = {
            {"unset", QByteArray(), QByteArray()},
            {"empty", QByteArray(""), QByteArray("")},
            {"relative", QByteArray("relative/home"), QByteArray("relative/config")},
        };
        // Two backends, three environments and three operations make 18 rows.
        for (const Backend backend : backends) {
            for (const Environment &environment : environments) {
                for (const Operation operation : {Operation::IsEnabled, Operation::Enable, Operation::Disable})
                    QTest::addRow("%s/%s/%s", backendName(backend), environment.tag, operationName(operation))
                        << backend << environment.home << environment.configHome << operation;
            }
        }
    }
    void missingHomeFails()
    {
        QFETCH(Backend, backend);
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, configHome);
        QFETCH(Operation, operation);
        // Has to be made before the variables change, since it records their values on
        // construction. It puts them back on an early return as well. A `ScratchHome` would serve
        // no purpose, because the row decides both values.
        EnvironmentRestorer restorer;
        const auto launch = makeBackend(backend);
        launch->configure(simpleConfiguration());
        // Changed after the backend was made and configured, so the operation has to look at the
        // environment when it runs. A path worked out earlier would let it go through.
        setOrUnsetEnv("HOME", home);
        setOrUnsetEnv("XDG_CONFIG_HOME", configHome);

        // The outcome is kept in a flag because a failing Qt Test check returns at once, which
        // would skip the removal of stray files below.
        bool failed = false;
        try {
            perform(*launch, operation);
        } catch (const PlatformError &) {
            failed = true;
        }

        // Falling back to "" would have written below the root folder, a relative value below
        // the working folder; removing what landed there keeps a failure from leaving it behind.
        const QString homeText = QFile::decodeName(home);
        // The autostart entry could have landed in two places: below .config in the bad HOME, or
        // below the bad XDG_CONFIG_HOME. The launch agent depends on HOME alone.
        const QStringList strays = backend == Backend::LaunchAgent
            ? QStringList{launchAgentPath(homeText, appName)}
            : QStringList{autostartPath(homeText + QStringLiteral("/.config")), autostartPath(QFile::decodeName(configHome))};
        // `QFile::remove` returns true when it deleted a file, so one call both detects a stray
        // and clears it away.
        for (const QString &stray : strays)
            QVERIFY2(!QFile::remove(stray), qPrintable(stray));
        // Checked last, so that strays are looked for even when the operation wrongly succeeded.
        QVERIFY(failed);
    }

    // The blocker paths are relative to the scratch root. Between them they block both folder
    // levels that each backend has to create, the outer and the inner one.
    void fileWhereFolderMustBe_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<QString>("blocker");
        QTest::newRow("launch agent/Library") << Backend::LaunchAgent << QStringLiteral("home/Library");
        QTest::newRow("launch agent/LaunchAgents") << Backend::LaunchAgent << QStringLiteral("home/Library/LaunchAgents");
        QTest::newRow("autostart/config home") << Backend::Autostart << QStringLiteral("config");
        QTest::newRow("autostart/autostart") << Backend::Autostart << QStringLiteral("config/autostart");
    }
    void fileWhereFolderMustBe()
    {
        QFETCH(Backend, backend);
        QFETCH(QString, blocker);
        ScratchHome scratch;
        const QString blockerPath = scratch.root() + QLatin1Char('/') + blocker;
        // Two rows need a parent folder that `ScratchHome` does not create, such as home/Library
        // for home/Library/LaunchAgents. Making it is left to `writeWholeFile`.
        QVERIFY(writeWholeFile(blockerPath, "not a folder"));
        const auto launch = makeBackend(backend);
        launch->configure(simpleConfiguration());

        QVERIFY_THROWS_EXCEPTION(PlatformError, runTask(launch->enable()));

        QCOMPARE(readWholeFile(blockerPath), QByteArray("not a folder"));
        // Nothing can exist below a regular file, so there is no registration to find or remove.
        // The system reports such a path as "not a directory" and not as "no such file", and both
        // have to count as absent.
        QCOMPARE(runTask(launch->isEnabled()), false);
        QVERIFY_THROWS_NO_EXCEPTION(runTask(launch->disable()));
    }

    void folderWhereFileMustBe_data() { addBackendRows(); }
    void folderWhereFileMustBe()
    {
        QFETCH(Backend, backend);
        ScratchHome scratch;
        const QString path = scratch.registrationPath(backend, appName);
        // Creates a folder at the path of the registration file itself, not just its parents.
        QVERIFY(QDir().mkpath(path));
        const auto launch = makeBackend(backend);
        launch->configure(simpleConfiguration());

        QVERIFY_THROWS_EXCEPTION(PlatformError, runTask(launch->enable()));
        // Unlike a missing file, something does stand at the path here and cannot be removed as a
        // registration, so `disable` has to report it instead of claiming success.
        QVERIFY_THROWS_EXCEPTION(PlatformError, runTask(launch->disable()));
        QCOMPARE(runTask(launch->isEnabled()), false);
        QVERIFY(QFileInfo(path).isDir());
    }

    // Has no data function, so it runs once. The backend is fixed when the program is built, and
    // the cast checks the concrete class behind the interface pointer.
    void factoryPicksThisPlatformsBackend()
    {
        const auto launch = createLaunchAtLogin();
#ifdef FENNORY_MAC_CONFIGURATION
        QVERIFY(dynamic_cast<LaunchAgentPlist *>(launch.get()));
#else
        QVERIFY(dynamic_cast<XdgAutostart *>(launch.get()));
#endif
    }
};

// Runs with a QCoreApplication, so the tests need no display. The .moc file included after it is
// required because the class with `Q_OBJECT` is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(LaunchAtLoginTest)
#include "tst_launch_at_login.moc"
