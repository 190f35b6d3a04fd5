// SPDX-License-Identifier: MIT
// The translations as the program carries them: every text of every language translated with its
// placeholders, the plural forms each language needs, the desktop entry and metainfo in each
// language, and the language chosen from the user's list.
#include "translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

using namespace fennory;

namespace {

// The source tree, its path set by the build. The Linguist files, the desktop entry and the
// metainfo are read from here, while the compiled translations come from the program itself.
const QDir sourceDir(QStringLiteral(FENNORY_SOURCE_DIR));

// One text of a Linguist file with its translation. Context, source and comment together are the
// key by which the compiled file is asked for it.
struct Message
{
    QString context;
    QString source;
    QString comment;
    // Whether the text depends on a count, in which case it has one form for each plural form of
    // the language.
    bool numerus = false;
    QString type; // the translation's: empty when finished
    QStringList forms; // one unless numerus
};

// The messages of a Linguist file, as lupdate and a translator left them.
QList<Message> readLinguistFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty list, which the caller's check on the number of
    // messages turns into a failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    // A context's name stands once, ahead of its messages, so it is remembered here and copied
    // into each of them.
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            // The elements after this one fill in the message appended last. They rely on lying
            // inside a message element, as last() needs a list that is not empty.
            messages.append({context, {}, {}, xml.attributes().value(QLatin1String("numerus")) == u"yes", {}, {}});
        } else if (name == u"source") {
            messages.last().source = xml.readElementText();
        } else if (name == u"comment") {
            messages.last().comment = xml.readElementText();
        } else if (name == u"translation") {
            Message &message = messages.last();
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // With plural forms the text lies in child elements, and readElementText() would
            // report those as an error. They are collected one by one in the branch below.
            if (!message.numerus)
                message.forms = {xml.readElementText()};
        } else if (name == u"numerusform") {
            messages.last().forms.append(xml.readElementText());
        }
    }
    // A file broken halfway gives nothing at all, so that its readable first part cannot pass for
    // the whole.
    return xml.hasError() ? QList<Message>() : messages;
}

// %1, %L2, %n, %Ln: what the program fills in, sorted.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%L?(?:n|\\d+)"));
    QStringList found;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
        found.append(match.captured());
    // Sorted because a translation may change the order: \"%2 of %1\" and \"%1: %2\" both give %1,
    // %2. Repeats are kept, so a placeholder used twice has to be there twice.
    found.sort();
    return found;
}

QStringList linguistFileLanguages()
{
    QStringList languages;
    const QStringList files = QDir(sourceDir.filePath(QStringLiteral("translations")))
                                  .entryList({QStringLiteral("fennory_*.ts")}, QDir::Files, QDir::Name);
    // Cuts off the 8 characters of \"fennory_\" and the 3 of \".ts\": \"fennory_pt_BR.ts\" has 16,
    // which leaves the 5 of \"pt_BR\".
    for (const QString &file : files)
        languages.append(file.mid(8, file.size() - 8 - 3));
    return languages;
}

} // namespace

// Compares three things: the Linguist files in the source tree, the compiled files the program
// carries, and what the program's functions answer with them. The languages are taken from the
// file names, so a new Linguist file is tested without being listed here, apart from its number of
// plural forms. installTranslations() changes the whole application, so each test that looks at
// installed texts installs its own language first.
class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyLanguageIsCompiledIn()
    {
        const QStringList languages = linguistFileLanguages();
        // Catches a wrong or empty source folder, which would yield no languages to test.
        QVERIFY(languages.size() >= 8);
        // Compares the order too: the program has to list its languages sorted by file name, as
        // they are read here.
        QCOMPARE(translatedLanguages(), languages);
    }

    void everyTextTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("pluralForms");
        // How many plural forms each language has, as Qt counts them.
        const QHash<QString, int> forms{{QStringLiteral("de"), 2}, {QStringLiteral("es"), 2},
                                        {QStringLiteral("fr"), 2}, {QStringLiteral("it"), 2},
                                        {QStringLiteral("ja"), 1}, {QStringLiteral("pt_BR"), 2},
                                        {QStringLiteral("ru"), 3}, {QStringLiteral("zh_CN"), 1}};
        // The rows come from the files and the numbers from the table above. A language missing
        // from the table gets -1 and fails with a message of its own, instead of being left out.
        for (const QString &language : linguistFileLanguages())
            QTest::newRow(qPrintable(language)) << language << forms.value(language, -1);
    }

    void everyTextTranslated()
    {
        QFETCH(QString, language);
        QFETCH(int, pluralForms);
        QVERIFY2(pluralForms > 0, "a language this test does not know the plural forms of");
        const QList<Message> messages =
            readLinguistFile(sourceDir.filePath(QStringLiteral("translations/fennory_%1.ts").arg(language)));
        // Guards the loop below, which would pass without checking anything if the file could not
        // be read.
        QVERIFY(messages.size() > 40);
        QTranslator compiled;
        QVERIFY(compiled.load(QStringLiteral("fennory_") + language, translationsFolder));

        for (const Message &message : messages) {
            // Names the text in failure messages, since one row goes through a whole language.
            const QByteArray where = (message.context + u' ' + message.source).toUtf8();
            // A finished translation carries no type, so one still marked, as unfinished for
            // instance, fails here.
            QVERIFY2(message.type.isEmpty(), where + " is " + message.type.toUtf8());
            QCOMPARE(message.forms.size(), message.numerus ? pluralForms : 1);
            for (const QString &form : message.forms) {
                QVERIFY2(!form.trimmed().isEmpty(), where);
                // Holds for each plural form by itself: a singular that writes the number as a
                // word in place of %n fails.
                QVERIFY2(placeholders(form) == placeholders(message.source), where + " -> " + form.toUtf8());
            }
            // Qt reads this text as a setting and not as words: its translation tells the
            // direction of the layout.
            if (message.source == u"QT_LAYOUT_DIRECTION")
                QVERIFY(message.forms.first() == u"LTR" || message.forms.first() == u"RTL");
            // What the program is given: the compiled file answers each text with the translation.
            const QByteArray context = message.context.toUtf8();
            const QByteArray source = message.source.toUtf8();
            const QByteArray comment = message.comment.toUtf8();
            // A text without a comment is asked for with a null pointer, and -1 says that there is
            // no count. A count of 2 picks one of the plural forms, whichever the language has for
            // it, so any of them is accepted. QTranslator leaves %n in place, and the answer can
            // be compared with the form as it stands in the file.
            const QString answer = compiled.translate(context, source, comment.isEmpty() ? nullptr : comment.constData(),
                                                      message.numerus ? 2 : -1);
            QVERIFY2(message.forms.contains(answer), where + " -> " + answer.toUtf8());
        }
    }

    // Russian's three forms are chosen by the last digits, as its desktops write counts.
    void russianPluralForms_data()
    {
        // The first form goes with a last digit of 1, the second with 2 to 4, the third with the
        // rest. The teens are the exception: 11 takes the third form although it ends in 1, while
        // 21 takes the first again and 104 the second, like 2.
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << QStringLiteral("1 символ очищен.");
        QTest::newRow("2") << 2 << QStringLiteral("2 символа очищено.");
        QTest::newRow("5") << 5 << QStringLiteral("5 символов очищено.");
        QTest::newRow("11") << 11 << QStringLiteral("11 символов очищено.");
        QTest::newRow("21") << 21 << QStringLiteral("21 символ очищен.");
        QTest::newRow("104") << 104 << QStringLiteral("104 символа очищено.");
    }

    void russianPluralForms()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(installTranslations({QStringLiteral("ru-RU")}), QStringLiteral("ru"));
        // Unlike QTranslator alone, QCoreApplication puts the count in place of %n, so the
        // finished sentence is compared.
        QCOMPARE(QCoreApplication::translate("Notifications", "%n characters cleaned.", nullptr, count), text);
    }

    // An empty result means that no translation is chosen and the texts stay as written. Entries
    // that cannot be served are passed over for the next one, as zh-TW is for ja, but English ends
    // the search: en-GB before de gives no translation, not German.
    void chooseLanguage_data()
    {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("chosen");
        using L = QStringList;
        QTest::newRow("German with its region") << L{QStringLiteral("de-DE"), QStringLiteral("de")} << QStringLiteral("de");
        QTest::newRow("German of another region") << L{QStringLiteral("de-AT")} << QStringLiteral("de");
        QTest::newRow("as LANG writes it") << L{QStringLiteral("ru_RU.UTF-8")} << QStringLiteral("ru");
        QTest::newRow("Brazilian Portuguese") << L{QStringLiteral("pt-BR")} << QStringLiteral("pt_BR");
        QTest::newRow("Portugal's Portuguese is not Brazil's") << L{QStringLiteral("pt-PT")} << QString();
        QTest::newRow("Simplified Chinese by script") << L{QStringLiteral("zh-Hans-CN")} << QStringLiteral("zh_CN");
        QTest::newRow("Traditional Chinese is not Simplified") << L{QStringLiteral("zh-TW"), QStringLiteral("ja")}
                                                               << QStringLiteral("ja");
        QTest::newRow("the first that is served") << L{QStringLiteral("nl"), QStringLiteral("fr-CA")} << QStringLiteral("fr");
        QTest::newRow("English first keeps the texts as written")
            << L{QStringLiteral("en-GB"), QStringLiteral("de")} << QString();
        QTest::newRow("the C locale is no language") << L{QStringLiteral("C"), QStringLiteral("it")} << QStringLiteral("it");
        QTest::newRow("nothing asked") << L{} << QString();
        QTest::newRow("nothing understood") << L{QStringLiteral("!!"), QString()} << QString();
    }

    void chooseLanguage()
    {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, chosen);
        // A fixed list instead of the files present, so that a translation added later does not
        // change what a row expects. Dutch is left out on purpose for the row that passes over it.
        const QStringList available{QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("it"), QStringLiteral("ja"),
                                    QStringLiteral("pt_BR"), QStringLiteral("ru"), QStringLiteral("zh_CN")};
        // Qualified because the test of the same name hides the function inside this class.
        QCOMPARE(fennory::chooseLanguage(uiLanguages, available), chosen);
    }

    // Ours and Qt's own, in place of the language installed before; English takes both away.
    void installReplacesTheLanguage()
    {
        QCOMPARE(installTranslations({QStringLiteral("fr-FR")}), QStringLiteral("fr"));
        // Installed over French, so the German answers below also show that the earlier language
        // no longer replies.
        QCOMPARE(installTranslations({QStringLiteral("de-DE")}), QStringLiteral("de"));
        QCOMPARE(QCoreApplication::translate("StatusBarMenu", "Quit Fennory"), QStringLiteral("Fennory beenden"));
        QCOMPARE(QCoreApplication::translate("PlatformTexts", "Ctrl+C"), QStringLiteral("Strg+C"));
        QCOMPARE(textLocale(), QLocale(QStringLiteral("de")));
        // Looked for beforehand, so that a missing package is named as such and does not appear as
        // a wrong translation of Undo.
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm")))
            QFAIL("Qt's own translations are not installed (qt6-translations-l10n)");
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Rückgängig"));

        // An empty answer: English needs no translation, and both our texts and Qt's have to fall
        // back to the source after German.
        QCOMPARE(installTranslations({QStringLiteral("en-US")}), QString());
        QCOMPARE(QCoreApplication::translate("StatusBarMenu", "Quit Fennory"), QStringLiteral("Quit Fennory"));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Undo"));
        QCOMPARE(textLocale(), QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Where a desktop lists Fennory: its menus and software centres read these keys.
    void desktopFilesTranslated_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString &language : linguistFileLanguages())
            QTest::newRow(qPrintable(language)) << language;
    }

    void desktopFilesTranslated()
    {
        QFETCH(QString, language);
        QFile entry(sourceDir.filePath(QStringLiteral("data/org.fennory.Fennory.desktop")));
        QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
        QHash<QString, QString> keys;
        for (const QByteArray &line : entry.readAll().split('\n')) {
            // Splits at the first equals sign, so a value may contain more of them. Group headers
            // and blank lines have none and are skipped. Groups are not told apart: a key that
            // occurs twice keeps its last value.
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                keys.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
        }
        for (const QString &key : {QStringLiteral("GenericName"), QStringLiteral("Comment"), QStringLiteral("Keywords")}) {
            // The key for a language has it in brackets, such as GenericName[pt_BR].
            const QString translated = keys.value(key + u'[' + language + u']');
            QVERIFY2(!translated.isEmpty(), qPrintable(key));
            // An English text copied over counts as untranslated. A translation that happens to be
            // the same as the English fails too.
            QVERIFY2(translated != keys.value(key), qPrintable(key));
        }
        // Keywords is a list, and its last entry is closed with a semicolon as well.
        QVERIFY(keys.value(QStringLiteral("Keywords[") + language + u']').endsWith(u';'));

        QFile metainfo(sourceDir.filePath(QStringLiteral("data/org.fennory.Fennory.metainfo.xml")));
        QVERIFY(metainfo.open(QIODevice::ReadOnly));
        // Each text the metainfo has in English, it has in the language.
        QHash<QString, int> english, translated;
        QXmlStreamReader xml(&metainfo);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QString element = xml.name().toString();
            if (element != u"summary" && element != u"p")
                continue;
            // No language attribute means the English original. Texts in languages other than the
            // row's are read and not counted.
            const QString lang = xml.attributes().value(QLatin1String("xml:lang")).toString();
            // Expects plain text inside the element: a nested tag is an error to readElementText()
            // and fails the check after the loop.
            const QString text = xml.readElementText().trimmed();
            if (text.isEmpty())
                continue;
            if (lang.isEmpty())
                ++english[element];
            else if (lang == language)
                ++translated[element];
        }
        QVERIFY(!xml.hasError());
        // Makes sure something was found, as two empty counts would be equal too.
        QCOMPARE(english.value(QStringLiteral("summary")), 1);
        // Compares the number of texts for each kind of element, not their wording or place: a
        // paragraph without its translation shows up as one too few.
        QCOMPARE(translated, english);
    }
};

// Translations need no more than a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
