// SPDX-License-Identifier: MIT
// A desktop file's entry group read as the format writes it, and a desktop file id found under
// the applications folders, its dashes standing for subfolders where there are some.
#include "core/desktop_entry_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace fennory;

static bool write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

class TestDesktopEntryFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheEntryGroup_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("hidden");
        const QByteArray kate = "[Desktop Entry]\nName=Kate\nName[de]=Kate (de)\nName[de_AT]=Kate (at)\nIcon=kate\n";
        QTest::newRow("plain") << kate << QStringList() << QStringLiteral("Kate") << QStringLiteral("kate") << false;
        QTest::newRow("the language") << kate << QStringList{QStringLiteral("de_DE"), QStringLiteral("de")}
                                      << QStringLiteral("Kate (de)") << QStringLiteral("kate") << false;
        QTest::newRow("the closest language first") << kate << QStringList{QStringLiteral("de_AT"), QStringLiteral("de")}
                                                    << QStringLiteral("Kate (at)") << QStringLiteral("kate") << false;
        QTest::newRow("a language the file lacks") << kate << QStringList{QStringLiteral("fr_FR"), QStringLiteral("fr")}
                                                   << QStringLiteral("Kate") << QStringLiteral("kate") << false;
        QTest::newRow("escapes and spaces")
            << QByteArray("[Desktop Entry]\nName = Two\\sWords\\\\ \nIcon=/opt/icons/a b.png\n") << QStringList()
            << QStringLiteral("Two Words\\") << QStringLiteral("/opt/icons/a b.png") << false;
        QTest::newRow("other groups do not count")
            << QByteArray("[Desktop Action new]\nName=New Window\n[Desktop Entry]\nName=Editor\n[Desktop Action x]\nName=X\nHidden=true\n")
            << QStringList() << QStringLiteral("Editor") << QString() << false;
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nName=Gone\nHidden=true\n") << QStringList()
                                << QStringLiteral("Gone") << QString() << true;
    }

    void readsTheEntryGroup()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, languages);
        QFETCH(QString, name);
        QFETCH(QString, icon);
        QFETCH(bool, hidden);
        QTemporaryDir root;
        const QString path = root.filePath(QStringLiteral("a.desktop"));
        QVERIFY(write(path, content));
        const std::optional<DesktopEntryFile> entry = readDesktopEntryFile(path, languages);
        QVERIFY(entry);
        QCOMPARE(entry->name, name);
        QCOMPARE(entry->icon, icon);
        QCOMPARE(entry->hidden, hidden);
    }

    void unreadableOrOversizedFilesGiveNothing()
    {
        QTemporaryDir root;
        QVERIFY(!readDesktopEntryFile(root.filePath(QStringLiteral("missing.desktop"))));
        const QString huge = root.filePath(QStringLiteral("huge.desktop"));
        QVERIFY(write(huge, "[Desktop Entry]\nName=Huge\n" + QByteArray(2 << 20, '#')));
        QVERIFY(!readDesktopEntryFile(huge));
    }

    void findsAnIdUnderTheFolders_data()
    {
        QTest::addColumn<QStringList>("files"); // "FOLDER/PATH", FOLDER 0 or 1
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected"); // "FOLDER/PATH", or empty
        QTest::newRow("plain") << QStringList{QStringLiteral("1/org.kde.kate.desktop")} << QStringLiteral("org.kde.kate")
                               << QStringLiteral("1/org.kde.kate.desktop");
        QTest::newRow("the user's folder first")
            << QStringList{QStringLiteral("0/kate.desktop"), QStringLiteral("1/kate.desktop")} << QStringLiteral("kate")
            << QStringLiteral("0/kate.desktop");
        QTest::newRow("a subfolder") << QStringList{QStringLiteral("1/kde4/kate.desktop")} << QStringLiteral("kde4-kate")
                                     << QStringLiteral("1/kde4/kate.desktop");
        QTest::newRow("a dash that is no subfolder")
            << QStringList{QStringLiteral("1/libreoffice-writer.desktop")} << QStringLiteral("libreoffice-writer")
            << QStringLiteral("1/libreoffice-writer.desktop");
        QTest::newRow("two subfolders") << QStringList{QStringLiteral("1/a/b/c-d.desktop")} << QStringLiteral("a-b-c-d")
                                        << QStringLiteral("1/a/b/c-d.desktop");
        QTest::newRow("none") << QStringList{QStringLiteral("1/other.desktop")} << QStringLiteral("kate") << QString();
        QTest::newRow("no climbing out") << QStringList{QStringLiteral("0/secret.desktop")}
                                         << QStringLiteral("../applications/secret") << QString();
        QTest::newRow("no climbing out through a dash") << QStringList{QStringLiteral("1/b.desktop"), QStringLiteral("1/a/x")}
                                                        << QStringLiteral("a-..-b") << QString();
        QTest::newRow("empty id") << QStringList{QStringLiteral("1/.desktop")} << QString() << QString();
    }

    void findsAnIdUnderTheFolders()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QTemporaryDir root;
        const QStringList folders{root.filePath(QStringLiteral("0/applications")), root.filePath(QStringLiteral("1/applications"))};
        const auto place = [&](const QString &file) {
            return folders[file.left(1).toInt()] + file.mid(1);
        };
        for (const QString &file : files)
            QVERIFY(write(place(file), "[Desktop Entry]\nName=X\n"));
        QCOMPARE(desktopEntryPath(id, folders), expected.isEmpty() ? QString() : place(expected));
    }
};

QTEST_MAIN(TestDesktopEntryFile)
#include "tst_desktop_entry_file.moc"
