// SPDX-License-Identifier: MIT
#include "registration_files.h"

#include "launch_agent_plist.h"
#include "support/run_task.h"

#include <QTest>

using namespace fennory;

namespace {

// The whole document for a label and the <string> lines of ProgramArguments, both already escaped.
QByteArray expectedDocument(const QByteArray &label, const QByteArray &argumentLines)
{
    // The caller's label and argument lines go in unescaped by this function, so they must arrive
    // as finished XML. Each argument line brings its own two tabs and closing newline, because
    // only the array tags around them are fixed here. The comparison is byte for byte, so key
    // order, tabs and the final newline count too.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
           "<dict>\n"
           "\t<key>Label</key>\n"
           "\t<string>" + label + "</string>\n"
           "\t<key>ProgramArguments</key>\n"
           "\t<array>\n"
           + argumentLines +
           "\t</array>\n"
           "\t<key>RunAtLoad</key>\n"
           "\t<true/>\n"
           "\t<key>ProcessType</key>\n"
           "\t<string>Interactive</string>\n"
           "\t<key>StandardErrorPath</key>\n"
           "\t<string>/dev/null</string>\n"
           "\t<key>StandardOutPath</key>\n"
           "\t<string>/dev/null</string>\n"
           "</dict>\n"
           "</plist>\n";
}

} // namespace

// Checks the launch agent file from two sides: as exact bytes, and as the dictionary a
// property-list reader gets from it. Both tests configure a LaunchAgentPlist, run enable() and
// read the file at the path derived from the scratch home and the name.
class LaunchAgentPlistTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot before writesTheWholeDocument and then runs that test once per row.
    void writesTheWholeDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("executablePath");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("no arguments")
            << QStringLiteral("Fennory") << QStringLiteral("/Applications/Fennory.app/Contents/MacOS/Fennory") << QStringList()
            << expectedDocument("Fennory", "\t\t<string>/Applications/Fennory.app/Contents/MacOS/Fennory</string>\n");
        // The expected text is escaped by hand, so it doesn't depend on the code under test. For
        // example, it's 100% becomes it&apos;s 100%: the apostrophe is replaced, while the percent
        // sign and the ë in the path stay as they are.
        QTest::newRow("escaped arguments")
            << QStringLiteral("Fen & \"Nory\"") << QStringLiteral("/Users/zoë/Apps & <Tools>/Fennory")
            << QStringList{QStringLiteral("--hidden"), QStringLiteral("it's 100%")}
            << expectedDocument("Fen &amp; &quot;Nory&quot;",
                                "\t\t<string>/Users/zoë/Apps &amp; &lt;Tools&gt;/Fennory</string>\n"
                                "\t\t<string>--hidden</string>\n"
                                "\t\t<string>it&apos;s 100%</string>\n");
    }
    // The path is looked up with the raw name, while the label inside the document is the escaped
    // one.
    void writesTheWholeDocument()
    {
        QFETCH(QString, name);
        QFETCH(QString, executablePath);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, expected);
        ScratchHome scratch;
        LaunchAgentPlist launch;
        launch.configure({name, executablePath, arguments});

        runTask(launch.enable());

        QCOMPARE(readWholeFile(launchAgentPath(scratch.home(), name)), expected);
    }

    // launchd reads the keys, not the text: check them as a property-list reader sees them.
    void keysReadBack()
    {
        ScratchHome scratch;
        LaunchAgentPlist launch;
        launch.configure({QStringLiteral("Fennory"), QStringLiteral("/Applications/Fennory.app/Contents/MacOS/Fennory"),
                          {QStringLiteral("--hidden")}});

        runTask(launch.enable());

        const auto dict = readPlistDict(readWholeFile(launchAgentPath(scratch.home(), QStringLiteral("Fennory"))));
        // A failed QVERIFY returns from the slot, so an empty optional is not dereferenced below.
        QVERIFY(dict);
        const QVariantMap expected{
            {QStringLiteral("Label"), QStringLiteral("Fennory")},
            {QStringLiteral("ProgramArguments"),
             QStringList{QStringLiteral("/Applications/Fennory.app/Contents/MacOS/Fennory"), QStringLiteral("--hidden")}},
            {QStringLiteral("RunAtLoad"), true},
            {QStringLiteral("ProcessType"), QStringLiteral("Interactive")},
            {QStringLiteral("StandardErrorPath"), QStringLiteral("/dev/null")},
            {QStringLiteral("StandardOutPath"), QStringLiteral("/dev/null")},
        };
        // Comparing whole maps makes an additional key fail as well as a missing or changed one.
        QCOMPARE(*dict, expected);
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(LaunchAgentPlistTest)
#include "tst_launch_agent_plist.moc"
