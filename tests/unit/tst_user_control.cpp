// SPDX-License-Identifier: MIT
// What the user decides the cleaner leaves alone (a pause, applications, copies without
// formatting), and cleaning on request, against fakes.
#include "core/plugin_registry.h"
#include "services/cleaner.h"
#include "services/copying_applications.h"
#include "services/setting_service.h"
#include "support/cleaner_fixture.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QtTest>

using namespace fennory;

class TestUserControl : public CleanerFixture
{
    Q_OBJECT

    // The user copies `text` in `application`, 100 ms after the previous report.
    bool copy(const QString &text, const QString &application, const std::optional<QString> &html)
    {
        m_clock->advanceMilliseconds(100);
        m_clipboard->copier = application;
        m_clipboard->copy(text, html);
        const bool examined = runTask(handleClipboardData(m_clipboard->latestChange(m_clock->now)));
        if (!waitForBackgroundWork())
            QTest::qFail("the work a report set off did not finish", __FILE__, __LINE__);
        return examined;
    }

    CleanNowResult cleanNow()
    {
        const CleanNowResult result = runTask(cleanClipboardNow());
        if (!waitForBackgroundWork())
            QTest::qFail("the work a clean set off did not finish", __FILE__, __LINE__);
        return result;
    }

private Q_SLOTS:
    void init() { setUpCleaner(); }

    void doubleCopyIsLeftAloneWhenTheUserSaysSo_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("onlyFormatted");
        QTest::addColumn<QStringList>("neverCleanFrom");
        QTest::addColumn<QString>("copier");
        QTest::addColumn<bool>("withHtml");
        QTest::addColumn<bool>("cleaned");
        QTest::addColumn<QString>("logged");
        const QStringList editors{QStringLiteral("gedit"), QStringLiteral("kate")};
        QTest::newRow("nothing set") << false << false << QStringList() << QStringLiteral("gedit") << true << true << QString();
        QTest::newRow("paused") << true << false << QStringList() << QString() << true << false
                                << QStringLiteral("!!! Cleaning is paused, ignoring.");
        QTest::newRow("excluded copier") << false << false << editors << QStringLiteral("kate") << true << false
                                         << QStringLiteral("!!! Copied from kate, which is never cleaned; ignoring.");
        QTest::newRow("another copier") << false << false << editors << QStringLiteral("firefox-esr") << true << true
                                        << QString();
        QTest::newRow("copier not told") << false << false << editors << QString() << true << true << QString();
        QTest::newRow("a name only alike") << false << false << editors << QStringLiteral("Kate") << true << true
                                           << QString();
        QTest::newRow("only formatted, plain copy")
            << false << true << QStringList() << QString() << false << false
            << QStringLiteral("!!! Plain text without formatting, leaving it alone.");
        QTest::newRow("only formatted, formatted copy") << false << true << QStringList() << QString() << true << true
                                                        << QString();
        QTest::newRow("plain copy by default") << false << false << QStringList() << QString() << false << true
                                               << QString();
    }

    void doubleCopyIsLeftAloneWhenTheUserSaysSo()
    {
        QFETCH(bool, paused);
        QFETCH(bool, onlyFormatted);
        QFETCH(QStringList, neverCleanFrom);
        QFETCH(QString, copier);
        QFETCH(bool, withHtml);
        QFETCH(bool, cleaned);
        QFETCH(QString, logged);
        m_store->values[preference::paused] = paused;
        m_store->values[preference::onlyFormattedCopies] = onlyFormatted;
        m_store->values[preference::neverCleanFrom] = neverCleanFrom;
        LogCapture log;
        const QString text = QStringLiteral("  int x = 1;\n");
        const std::optional<QString> html = withHtml ? std::optional<QString>(QStringLiteral("<pre>x</pre>")) : std::nullopt;
        copy(text, copier, html);
        copy(text, copier, html);
        QCOMPARE(m_clipboard->writes, cleaned ? QStringList{QStringLiteral("int x = 1;")} : QStringList());
        QCOMPARE(totalChars(), cleaned ? text.size() : 0);
        QCOMPARE(m_analytics->names.size(), cleaned ? 1 : 0);
        if (!logged.isEmpty())
            QCOMPARE(log.count(logged), 2);
    }

    // A copy left alone is not part of any series: it neither starts one nor counts in one.
    void excludedCopyNeitherStartsNorContinuesASeries()
    {
        m_store->values[preference::neverCleanFrom] = QStringList{QStringLiteral("kate")};
        const QString text = QStringLiteral("shared text");
        copy(text, QStringLiteral("kate"), QStringLiteral("<b>x</b>"));
        copy(text, QStringLiteral("gedit"), QStringLiteral("<b>x</b>"));
        QVERIFY(m_clipboard->writes.isEmpty());
        copy(text, QStringLiteral("kate"), QStringLiteral("<b>x</b>"));
        QVERIFY(m_clipboard->writes.isEmpty());
        QCOMPARE(cleanerState().tries, 1);
        copy(text, QStringLiteral("gedit"), QStringLiteral("<b>x</b>"));
        QCOMPARE(m_clipboard->writes, QStringList{text});
    }

    void pausedCopiesAreNotRead()
    {
        m_store->values[preference::paused] = true;
        CallLog calls;
        m_clipboard->log = &calls;
        copy(QStringLiteral("secret-ish"), QString(), QStringLiteral("<b>x</b>"));
        QVERIFY(!calls.calls.contains(QStringLiteral("clipboard read")));
    }

    void copiersAreOfferedNewestFirstWithoutRepeats()
    {
        for (const char *name : {"gedit", "kate", "gedit", "", "firefox-esr"})
            copy(QStringLiteral("any"), QString::fromLatin1(name), std::nullopt);
        const QStringList recent = CopyingApplications::instance().recent();
        QCOMPARE(recent.mid(0, 3), (QStringList{QStringLiteral("firefox-esr"), QStringLiteral("gedit"),
                                                QStringLiteral("kate")}));
        QCOMPARE(recent.count(QStringLiteral("gedit")), 1);
    }

    void cleanNowMakesASingleRichCopyPlainAndCountsIt()
    {
        m_store->values[preference::notification] = true;
        // Paused and excluded alike: the user asked for this one.
        m_store->values[preference::paused] = true;
        const QString text = QStringLiteral(" Styled words \n");
        copy(text, QStringLiteral("kate"), QStringLiteral("<i>Styled words</i>"));
        QVERIFY(m_clipboard->writes.isEmpty());

        QCOMPARE(cleanNow(), CleanNowResult::cleaned);
        QCOMPARE(m_clipboard->writes, QStringList{QStringLiteral("Styled words")});
        QCOMPARE(totalChars(), text.size());
        QCOMPARE(m_analytics->names, QStringList{QStringLiteral("clipboard_cleaned")});
        QCOMPARE(m_notifications->posts.size(), 1);
        QCOMPARE(m_notifications->posts[0].body, QStringLiteral("15 characters cleaned."));
        QVERIFY(cleanerState().justCleaned);

        // Our own write's report, then the same text copied again at once: rewritten, not counted.
        QVERIFY(!runTask(handleClipboardData(m_clipboard->latestChange(m_clock->now))));
        m_store->values[preference::paused] = false;
        copy(text, QStringLiteral("gedit"), QStringLiteral("<i>Styled words</i>"));
        QCOMPARE(m_clipboard->writes.size(), 2);
        QCOMPARE(totalChars(), text.size());
    }

    void cleanNowLeavesAClipboardWithoutTextAlone_data()
    {
        QTest::addColumn<QString>("content"); // "none": nothing copied since the start
        QTest::newRow("image") << QStringLiteral("image");
        QTest::newRow("empty") << QStringLiteral("empty");
        QTest::newRow("blanks") << QStringLiteral("blanks");
        QTest::newRow("nothing copied yet") << QStringLiteral("none");
        QTest::newRow("already ours") << QStringLiteral("ours");
        QTest::newRow("plain and trimmed") << QStringLiteral("plain");
    }

    void cleanNowLeavesAClipboardWithoutTextAlone()
    {
        QFETCH(QString, content);
        m_store->values[preference::paused] = true; // nothing else touches the clipboard
        if (content == QLatin1String("image")) {
            m_clipboard->copyImage();
            runTask(handleClipboardData(m_clipboard->latestChange(m_clock->now)));
        } else if (content == QLatin1String("empty") || content == QLatin1String("blanks")) {
            copy(content == QLatin1String("empty") ? QString() : QStringLiteral(" \n\t"), QString(), std::nullopt);
        } else if (content == QLatin1String("plain")) {
            copy(QStringLiteral("int x = 1;"), QString(), std::nullopt);
        } else if (content == QLatin1String("ours")) {
            copy(QStringLiteral("words"), QString(), QStringLiteral("<b>words</b>"));
            QCOMPARE(cleanNow(), CleanNowResult::cleaned);
            runTask(handleClipboardData(m_clipboard->latestChange(m_clock->now)));
            m_clipboard->writes.clear();
        }
        LogCapture log;
        QCOMPARE(cleanNow(), CleanNowResult::nothingToClean);
        QVERIFY(m_clipboard->writes.isEmpty());
        QCOMPARE(log.lines().filter(QStringLiteral("!!! Nothing to clean")).size(), 1);
        QVERIFY(m_notifications->posts.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUserControl)
#include "tst_user_control.moc"
