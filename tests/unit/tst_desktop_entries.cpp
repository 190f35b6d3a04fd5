// SPDX-License-Identifier: MIT
// An X11 copier's executable is named by the installed desktop entry that starts it, with Exec
// lines read as desktop files quote them and the user's folder before the system's.
#include "desktop_entries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>

using namespace fennory;

namespace {

// One desktop file: in the first (user's) or second (system) folder, at a path under it.
struct EntryFile
{
    int folder;
    QString path;
    QString content;
};

} // namespace

Q_DECLARE_METATYPE(QList<EntryFile>)

class TestDesktopEntries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entryForExecutable_data();
    void entryForExecutable();
    void programOfExecLine_data();
    void programOfExecLine();
    void entriesInstalledLaterAreFound();

private:
    static bool write(const QString &path, const QString &content)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content.toUtf8()) == content.toUtf8().size();
    }
};

static QString entry(const QString &lines)
{
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=Some Program\n") + lines + QLatin1Char('\n');
}

void TestDesktopEntries::entryForExecutable_data()
{
    QTest::addColumn<QList<EntryFile>>("files");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("expected");

    QTest::newRow("absolute Exec with a field code")
        << QList<EntryFile>{{1, QStringLiteral("org.gnome.TextEditor.desktop"),
                             entry(QStringLiteral("Exec=/usr/bin/gnome-text-editor %U"))}}
        << QStringLiteral("gnome-text-editor") << QStringLiteral("org.gnome.TextEditor");
    QTest::newRow("quoted path with spaces")
        << QList<EntryFile>{{1, QStringLiteral("my-app.desktop"), entry(QStringLiteral("Exec=\"/opt/My App/my-app\" %F"))}}
        << QStringLiteral("my-app") << QStringLiteral("my-app");
    QTest::newRow("behind env and its variables")
        << QList<EntryFile>{{1, QStringLiteral("viewer.desktop"),
                             entry(QStringLiteral("Exec=env GDK_BACKEND=x11 -u FOO /usr/lib/viewer/viewer-bin %f"))}}
        << QStringLiteral("viewer-bin") << QStringLiteral("viewer");
    QTest::newRow("TryExec where Exec is a shell line")
        << QList<EntryFile>{{1, QStringLiteral("notes.desktop"),
                             entry(QStringLiteral("TryExec=notes-app\nExec=sh -c \"notes-app --new\""))}}
        << QStringLiteral("notes-app") << QStringLiteral("notes");
    QTest::newRow("a shell names no entry")
        << QList<EntryFile>{{1, QStringLiteral("notes.desktop"), entry(QStringLiteral("Exec=sh -c \"notes-app\""))}}
        << QStringLiteral("sh") << QString();
    QTest::newRow("hidden entry")
        << QList<EntryFile>{{1, QStringLiteral("gone.desktop"), entry(QStringLiteral("Exec=gone\nHidden=true"))}}
        << QStringLiteral("gone") << QString();
    QTest::newRow("the user's hidden copy hides the system's")
        << QList<EntryFile>{{0, QStringLiteral("editor.desktop"), entry(QStringLiteral("Exec=editor\nHidden=true"))},
                            {1, QStringLiteral("editor.desktop"), entry(QStringLiteral("Exec=editor %U"))}}
        << QStringLiteral("editor") << QString();
    QTest::newRow("the user's copy starts another program")
        << QList<EntryFile>{{0, QStringLiteral("editor.desktop"), entry(QStringLiteral("Exec=/home/me/bin/my-editor"))},
                            {1, QStringLiteral("editor.desktop"), entry(QStringLiteral("Exec=editor %U"))}}
        << QStringLiteral("my-editor") << QStringLiteral("editor");
    QTest::newRow("the entry named after the program wins")
        << QList<EntryFile>{{1, QStringLiteral("a-profile-manager.desktop"), entry(QStringLiteral("Exec=firefox-esr -P"))},
                            {1, QStringLiteral("firefox-esr.desktop"), entry(QStringLiteral("Exec=/usr/lib/firefox-esr/firefox-esr %u"))}}
        << QStringLiteral("firefox-esr") << QStringLiteral("firefox-esr");
    QTest::newRow("otherwise the first in order")
        << QList<EntryFile>{{1, QStringLiteral("b-second.desktop"), entry(QStringLiteral("Exec=tool"))},
                            {1, QStringLiteral("a-first.desktop"), entry(QStringLiteral("Exec=tool --x"))}}
        << QStringLiteral("tool") << QStringLiteral("a-first");
    QTest::newRow("subfolder becomes a prefix")
        << QList<EntryFile>{{1, QStringLiteral("kde4/kate.desktop"), entry(QStringLiteral("Exec=kate -b %U"))}}
        << QStringLiteral("kate") << QStringLiteral("kde4-kate");
    QTest::newRow("an action's Exec is not the entry's")
        << QList<EntryFile>{{1, QStringLiteral("browser.desktop"),
                             entry(QStringLiteral("Exec=browser %u\nActions=helper;\n\n[Desktop Action helper]\nExec=helper-tool"))}}
        << QStringLiteral("helper-tool") << QString();
    QTest::newRow("unterminated quote")
        << QList<EntryFile>{{1, QStringLiteral("broken.desktop"), entry(QStringLiteral("Exec=\"/usr/bin/broken %U"))}}
        << QStringLiteral("broken") << QString();
    // LibreOffice's entries start a script; the process that owns the clipboard is soffice.bin.
    const QList<EntryFile> libreOffice{
        {1, QStringLiteral("libreoffice-calc.desktop"), entry(QStringLiteral("Exec=libreoffice --calc %U"))},
        {1, QStringLiteral("libreoffice-startcenter.desktop"), entry(QStringLiteral("Exec=libreoffice %U"))},
        {1, QStringLiteral("libreoffice-writer.desktop"), entry(QStringLiteral("Exec=libreoffice --writer %U"))}};
    QTest::newRow("LibreOffice's process is its start centre") << libreOffice << QStringLiteral("soffice.bin")
                                                               << QStringLiteral("libreoffice-startcenter");
    QTest::newRow("LibreOffice's script too") << libreOffice << QStringLiteral("libreoffice")
                                              << QStringLiteral("libreoffice-startcenter");
    QTest::newRow("soffice.bin without LibreOffice's entries")
        << QList<EntryFile>{{1, QStringLiteral("other.desktop"), entry(QStringLiteral("Exec=other"))}}
        << QStringLiteral("soffice.bin") << QString();
    QTest::newRow("no entry starts it")
        << QList<EntryFile>{{1, QStringLiteral("other.desktop"), entry(QStringLiteral("Exec=other"))}}
        << QStringLiteral("copier") << QString();
}

void TestDesktopEntries::entryForExecutable()
{
    QFETCH(QList<EntryFile>, files);
    QFETCH(QString, executable);
    QFETCH(QString, expected);
    QTemporaryDir root;
    const QStringList folders{root.filePath(QStringLiteral("home/applications")),
                              root.filePath(QStringLiteral("usr/applications"))};
    for (const EntryFile &file : std::as_const(files))
        QVERIFY(write(folders[file.folder] + QLatin1Char('/') + file.path, file.content));

    DesktopEntries entries(folders);
    QCOMPARE(entries.entryFor(executable), expected);
}

void TestDesktopEntries::programOfExecLine_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bare name") << QStringLiteral("gedit") << QStringLiteral("gedit");
    QTest::newRow("escaped quote inside quotes") << QStringLiteral("\"/opt/a \\\"b\\\"/run\" %U") << QStringLiteral("run");
    QTest::newRow("env alone") << QStringLiteral("env A=1") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("leading spaces") << QStringLiteral("   /usr/bin/xterm -e top") << QStringLiteral("xterm");
}

void TestDesktopEntries::programOfExecLine()
{
    QFETCH(QString, exec);
    QFETCH(QString, expected);
    QCOMPARE(programOfExec(exec), expected);
}

void TestDesktopEntries::entriesInstalledLaterAreFound()
{
    QTemporaryDir root;
    const QString user = root.filePath(QStringLiteral("home/applications"));
    const QString system = root.filePath(QStringLiteral("usr/applications"));
    QVERIFY(write(system + QStringLiteral("/old.desktop"), entry(QStringLiteral("Exec=old"))));
    // Dated in the past, so that adding a file moves the folder's time even within one tick.
    const struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(system).constData(), past, 0), 0);

    DesktopEntries entries({user, system});
    QCOMPARE(entries.entryFor(QStringLiteral("new-tool")), QString());
    QCOMPARE(entries.entryFor(QStringLiteral("mine")), QString());

    QVERIFY(write(system + QStringLiteral("/new.desktop"), entry(QStringLiteral("Exec=new-tool"))));
    QVERIFY(write(user + QStringLiteral("/mine.desktop"), entry(QStringLiteral("Exec=mine"))));
    QCOMPARE(entries.entryFor(QStringLiteral("new-tool")), QStringLiteral("new"));
    QCOMPARE(entries.entryFor(QStringLiteral("mine")), QStringLiteral("mine"));
    QCOMPARE(entries.entryFor(QStringLiteral("old")), QStringLiteral("old"));
}

QTEST_GUILESS_MAIN(TestDesktopEntries)
#include "tst_desktop_entries.moc"
