// SPDX-License-Identifier: MIT
// The repeat-copy cleaner against fakes: a clock moved by hand, a clipboard and a preferences
// store that answer when told, and recorders for notifications and analytics.
#include "core/plugin_registry.h"
#include "core/platform_error.h"
#include "core/spawn.h"
#include "services/cleaner.h"
#include "services/restore_point.h"
#include "services/setting_service.h"
#include "support/cleaner_fixture.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QtTest>

#include <limits>

using namespace fennory;

static const QString kJustCleaned = QStringLiteral("!!! Clipboard just cleaned, ignoring this setData()");
static const QString kNoText = QStringLiteral("!!! Clipboard is null or image, ignoring.");
static const QString kNewSeries = QStringLiteral("!!! New Clipboard or old timed out - doing nothing.");
static const QString kSameSeries = QStringLiteral("!!! Same clipboard, increasing tries.");
static const QString kNotificationOff = QStringLiteral("notification: false");
static const QString kSuperseded = QStringLiteral("!!! Clipboard changed again before it was read, ignoring.");
static const QString kNotWritten = QStringLiteral("!!! Clipboard write did not take effect, not counting it.");
static const QString kAlreadyPlain = QStringLiteral("!!! Clipboard already holds the plain text, not rewriting it.");
static const QString kWhiteSpaceAlone = QStringLiteral("!!! Clipboard holds white space alone, leaving it alone.");

// A named coroutine rather than a capturing lambda: the lambda object would be gone while the
// coroutine is still suspended.
static QCoro::Task<> collectResult(QList<bool> *results, ClipboardChange change)
{
    results->append(co_await handleClipboardData(change));
}

class TestCleaner : public CleanerFixture
{
    Q_OBJECT

private:
    void setCopyTries(qint64 tries) { m_store->values[preference::copyTries] = QVariant::fromValue(tries); }
    void setNotification(bool on) { m_store->values[preference::notification] = on; }

    // Whether reports say who owns the clipboard; a platform that cannot tell leaves the
    // cleaner to expect its own echo as the next report.
    bool m_knownOrigin = true;
    // The report of the clipboard's latest change, made now.
    ClipboardChange latest() const { return m_clipboard->latestChange(m_clock->now, m_knownOrigin); }

    // One change report, handled to completion, then the background work it set off, as far
    // as the gates let it.
    bool report()
    {
        const bool examined = runTask(handleClipboardData(latest()));
        if (!waitForBackgroundWork())
            QTest::qFail("the work a report set off did not finish", __FILE__, __LINE__);
        return examined;
    }

    // The user copies `text`; the report arrives `afterMs` after the previous one.
    bool copy(const QString &text, qint64 afterMs = 100)
    {
        m_clock->advanceMilliseconds(afterMs);
        m_clipboard->copy(text);
        return report();
    }

    // The report our own write causes, which the watcher delivers after the handling.
    void deliverEcho()
    {
        QVERIFY(cleanerState().justCleaned);
        QCOMPARE(report(), false);
    }

private Q_SLOTS:
    void init()
    {
        setUpCleaner();
        m_knownOrigin = true;
    }

    void walkThroughWithTwoCopies()
    {
        LogCapture log;
        setNotification(true);
        const QString text = QStringLiteral(" Fennory\t");

        QCOMPARE(copy(text), true);
        QVERIFY(m_clipboard->writes.isEmpty());
        QCOMPARE(cleanerState().tries, 1);

        QCOMPARE(copy(text, 1000), true);
        QCOMPARE(m_clipboard->writes, QStringList{QStringLiteral("Fennory")});
        QCOMPARE(totalChars(), text.size());
        QCOMPARE(m_analytics->names, QStringList{QStringLiteral("clipboard_cleaned")});
        QCOMPARE(m_analytics->parameters, QList<QVariantMap>{QVariantMap()});
        QCOMPARE(m_notifications->posts.size(), 1);
        QCOMPARE(m_notifications->posts[0].title, QStringLiteral("Fennory Activated"));
        QCOMPARE(m_notifications->posts[0].body, QStringLiteral("9 characters cleaned."));
        QCOMPARE(cleanerState().timeStamp, m_clock->now);
        QCOMPARE(log.count(QStringLiteral(">>> ---- Cleaning clipboard ---- from: 11 ---- to: 9   ")), 1);

        deliverEcho();
        QCOMPARE(log.count(kJustCleaned), 1);
        QVERIFY(!cleanerState().justCleaned);

        // A further copy within the window of the clean: rewritten, not counted, not notified.
        log.clear();
        QCOMPARE(copy(text, 2900), true);
        QCOMPARE(m_clipboard->writes.size(), 2);
        QCOMPARE(cleanerState().tries, 3);
        QCOMPARE(totalChars(), text.size());
        QCOMPARE(m_analytics->names.size(), 1);
        QCOMPARE(m_notifications->posts.size(), 1);
        QCOMPARE(log.count(kNotificationOff), 1);
        deliverEcho();

        // The window counts from the clean, not from the copy that followed it.
        QCOMPARE(copy(text, 200), true);
        QCOMPARE(log.count(kNewSeries), 1);
        QCOMPARE(cleanerState().tries, 1);
        QCOMPARE(m_clipboard->writes.size(), 2);
    }

    void copiesOfTheSameText_data()
    {
        QTest::addColumn<qint64>("copyTries");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("writes");
        QTest::addColumn<int>("counted");

        QTest::newRow("1 try, 1 copy") << qint64(1) << 1 << 1 << 1;
        QTest::newRow("1 try, 3 copies") << qint64(1) << 3 << 3 << 1;
        QTest::newRow("2 tries, 1 copy") << qint64(2) << 1 << 0 << 0;
        QTest::newRow("2 tries, 2 copies") << qint64(2) << 2 << 1 << 1;
        QTest::newRow("2 tries, 3 copies") << qint64(2) << 3 << 2 << 1;
        QTest::newRow("3 tries, 2 copies") << qint64(3) << 2 << 0 << 0;
        QTest::newRow("3 tries, 3 copies") << qint64(3) << 3 << 1 << 1;
        QTest::newRow("6 tries, 5 copies") << qint64(6) << 5 << 0 << 0;
        QTest::newRow("6 tries, 6 copies") << qint64(6) << 6 << 1 << 1;
        QTest::newRow("0 tries reads as the default 2") << qint64(0) << 2 << 1 << 1;
        QTest::newRow("negative tries reads as the default 2") << qint64(-4) << 2 << 1 << 1;
    }

    void copiesOfTheSameText()
    {
        QFETCH(qint64, copyTries);
        QFETCH(int, copies);
        QFETCH(int, writes);
        QFETCH(int, counted);
        setCopyTries(copyTries);
        setNotification(true);
        const QString text = QStringLiteral("same text ");

        for (int i = 0; i < copies; ++i) {
            QCOMPARE(copy(text), true);
            if (cleanerState().justCleaned)
                deliverEcho();
        }
        QCOMPARE(m_clipboard->writes.size(), writes);
        QCOMPARE(totalChars(), counted * text.size());
        QCOMPARE(m_analytics->names.size(), counted);
        QCOMPARE(m_notifications->posts.size(), counted);
    }

    // A write is left out only where it would change nothing: the clipboard offers the text
    // alone, already trimmed. The copy is counted and notified all the same.
    void writeLeftOutOnlyWhereNothingWouldChange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("offered"); // besides the text
        QTest::addColumn<bool>("written");
        QTest::newRow("plain and trimmed") << QStringLiteral("plain text") << QString() << false;
        QTest::newRow("plain, untrimmed") << QStringLiteral("plain text\n") << QString() << true;
        QTest::newRow("trimmed, with HTML") << QStringLiteral("plain text") << QStringLiteral("HTML") << true;
        // Such as an image, which the reader does not look at.
        QTest::newRow("trimmed, with another format") << QStringLiteral("plain text") << QStringLiteral("other") << true;
    }

    void writeLeftOutOnlyWhereNothingWouldChange()
    {
        QFETCH(QString, text);
        QFETCH(QString, offered);
        QFETCH(bool, written);
        LogCapture log;
        setNotification(true);
        for (int i = 0; i < 2; ++i) {
            m_clock->advanceMilliseconds(100);
            if (offered.isEmpty())
                m_clipboard->copyTextOnly(text);
            else
                m_clipboard->copy(text, offered == "HTML" ? std::optional(QStringLiteral("<b>plain</b> text")) : std::nullopt);
            QCOMPARE(report(), true);
        }
        QCOMPARE(m_clipboard->writes, written ? QStringList{text.trimmed()} : QStringList());
        QCOMPARE(log.count(kAlreadyPlain), written ? 0 : 1);
        // No write, no echo to wait for: the next report is a copy like any other.
        QCOMPARE(cleanerState().justCleaned, written);
        QCOMPARE(totalChars(), text.size());
        QCOMPARE(m_analytics->names, QStringList{QStringLiteral("clipboard_cleaned")});
        QCOMPARE(m_notifications->posts.size(), 1);
        QCOMPARE(m_notifications->posts[0].body, QString::number(text.size()) + QStringLiteral(" characters cleaned."));
        QCOMPARE(cleanerState().timeStamp, m_clock->now);
    }

    // Another program puts the clipboard back, as plain text, after every change it sees. One
    // clean gives it one change to answer, and its answer changes nothing more.
    void programThatPutsTheClipboardBackEndsAfterOneRound_data()
    {
        QTest::addColumn<qint64>("copyTries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("counted");
        QTest::newRow("2 tries, trimmed text") << qint64(2) << QStringLiteral("Loop text") << qint64(9);
        QTest::newRow("1 try, trimmed text") << qint64(1) << QStringLiteral("Loop text") << qint64(9);
        // Its answer is another text than the series' untrimmed one: a new series, one copy.
        QTest::newRow("2 tries, untrimmed text") << qint64(2) << QStringLiteral(" Loop text\n") << qint64(11);
    }

    void programThatPutsTheClipboardBackEndsAfterOneRound()
    {
        QFETCH(qint64, copyTries);
        QFETCH(QString, text);
        QFETCH(qint64, counted);
        setCopyTries(copyTries);
        setNotification(true);
        for (qint64 i = 0; i < copyTries; ++i)
            QCOMPARE(copy(text), true);
        QCOMPARE(m_clipboard->writes.size(), 1);

        // Each round: our write's report, then the program's copy of what we wrote. Bounded,
        // so that a loop shows as too many writes rather than a hang.
        qsizetype answered = 0;
        for (int round = 0; round < 20 && m_clipboard->writes.size() > answered; ++round) {
            answered = m_clipboard->writes.size();
            QCOMPARE(report(), false);
            m_clock->advanceMilliseconds(5);
            m_clipboard->copyTextOnly(m_clipboard->writes.constLast());
            QCOMPARE(report(), true);
        }
        QCOMPARE(m_clipboard->writes, QStringList{text.trimmed()});
        QCOMPARE(totalChars(), counted);
        QCOMPARE(m_analytics->names.size(), 1);
        QCOMPARE(m_notifications->posts.size(), 1);
    }

    void seriesWindow_data()
    {
        QTest::addColumn<qint64>("gapMicroseconds");
        QTest::addColumn<bool>("cleaned");
        QTest::newRow("2.9 s") << qint64(2'900'000) << true;
        QTest::newRow("exactly 3 s") << qint64(3'000'000) << true;
        QTest::newRow("one microsecond later") << qint64(3'000'001) << false;
        QTest::newRow("3.1 s") << qint64(3'100'000) << false;
    }

    void seriesWindow()
    {
        QFETCH(qint64, gapMicroseconds);
        QFETCH(bool, cleaned);
        LogCapture log;
        copy(QStringLiteral("A"));
        m_clock->now += gapMicroseconds;
        m_clipboard->copy(QStringLiteral("A"));
        report();
        QCOMPARE(m_clipboard->writes.size(), cleaned ? 1 : 0);
        QCOMPARE(log.count(kNewSeries), cleaned ? 1 : 2);
    }

    void anotherTextResetsTheSeries()
    {
        setCopyTries(3);
        for (const char *text : {"A", "A", "B", "A"})
            copy(QString::fromLatin1(text));
        QVERIFY(m_clipboard->writes.isEmpty());
        QCOMPARE(cleanerState().tries, 1);

        copy(QStringLiteral("A"));
        copy(QStringLiteral("A"));
        QCOMPARE(m_clipboard->writes, QStringList{QStringLiteral("A")});
    }

    void comparisonIsExact()
    {
        copy(QStringLiteral("Hello"));
        copy(QStringLiteral("hello"));
        copy(QStringLiteral("hello "));
        QVERIFY(m_clipboard->writes.isEmpty());
    }

    void changeWithoutTextLeavesTheSeriesAlone()
    {
        LogCapture log;
        copy(QStringLiteral("A"));
        m_clipboard->copyImage();
        QCOMPARE(report(), false);
        QCOMPARE(report(), false);
        QCOMPARE(log.count(kNoText), 2);
        QCOMPARE(cleanerState().tries, 1);
        copy(QStringLiteral("A"));
        QCOMPARE(m_clipboard->writes, QStringList{QStringLiteral("A")});
    }

    void whiteSpaceAloneIsLeftAlone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("html");
        QTest::newRow("empty text") << QString() << std::optional<QString>();
        QTest::newRow("empty text with HTML") << QString() << std::optional(QStringLiteral("<p></p>"));
        QTest::newRow("spaces and a line break with HTML") << QStringLiteral("   \n  ") << std::optional(QStringLiteral("<p>   </p>"));
        QTest::newRow("no-break and ideographic spaces") << QStringLiteral("\u00a0\u3000") << std::optional<QString>();
    }

    void whiteSpaceAloneIsLeftAlone()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, html);
        LogCapture log;
        setNotification(true);
        for (int i = 0; i < 3; ++i) {
            m_clock->advanceMilliseconds(100);
            m_clipboard->copy(text, html);
            QCOMPARE(report(), false);
        }
        QCOMPARE(log.count(kWhiteSpaceAlone), 3);
        QVERIFY(m_clipboard->writes.isEmpty());
        QCOMPARE(totalChars(), 0);
        QVERIFY(m_notifications->posts.isEmpty());
        QVERIFY(m_analytics->names.isEmpty());
        QVERIFY(!RestorePoint::instance().available());
    }

    // A copy of white space alone neither starts a series nor breaks the one under way.
    void whiteSpaceAloneBetweenTwoCopies()
    {
        LogCapture log;
        copy(QStringLiteral("A"));
        copy(QStringLiteral("  "));
        QCOMPARE(log.count(kWhiteSpaceAlone), 1);
        copy(QStringLiteral("A"));
        QCOMPARE(m_clipboard->writes, QStringList{QStringLiteral("A")});
        QCOMPARE(totalChars(), 1);
    }

    void trimsOnlyTheEnds()
    {
        setNotification(true);
        const QString text = QStringLiteral("  Hello \n");
        QCOMPARE(text.size(), 9);
        copy(text);
        copy(text);
        QCOMPARE(m_clipboard->writes, QStringList{QStringLiteral("Hello")});
        QCOMPARE(totalChars(), 9);
        QCOMPARE(m_notifications->posts.at(0).body, QStringLiteral("9 characters cleaned."));
    }

    void lengthsAreUtf16Units()
    {
        const QString text = QString::fromUtf8("\xF0\x9F\x98\x80 ok"); // an emoji is two units
        copy(text);
        copy(text);
        QCOMPARE(totalChars(), 5);
    }

    void addsToTheStoredTotal()
    {
        m_store->values[preference::totalChars] = QVariant::fromValue(qint64(1000));
        copy(QStringLiteral("abc"));
        copy(QStringLiteral("abc"));
        QCOMPARE(totalChars(), 1003);
    }

    // Where the platform cannot say who owns the clipboard, the report after a clean is taken
    // for our echo whatever it holds.
    void echoIsSwallowedWhateverItHoldsWhenOwnershipIsUnknown()
    {
        m_knownOrigin = false;
        copy(QStringLiteral("A"));
        copy(QStringLiteral("A"));
        // The user copied B before the echo's report came; the one report still counts as the echo.
        m_clipboard->copy(QStringLiteral("B"));
        QCOMPARE(report(), false);
        QCOMPARE(copy(QStringLiteral("B")), true);
        QCOMPARE(cleanerState().lastClipboard, digestOf(QStringLiteral("B")));
        QCOMPARE(cleanerState().tries, 1);
    }

    // Where it can, our echo is known by ownership: a copy the user made right after the clean,
    // reported before our echo's report is handled, is a copy like any other.
    void echoIsRecognisedByOwnership()
    {
        LogCapture log;
        copy(QStringLiteral("A"));
        copy(QStringLiteral("A"));
        const ClipboardChange echo = latest();
        QCOMPARE(echo.origin, ClipboardOrigin::Ours);
        m_clipboard->copy(QStringLiteral("B"));
        QCOMPARE(report(), true);
        QCOMPARE(cleanerState().lastClipboard, digestOf(QStringLiteral("B")));
        QCOMPARE(runTask(handleClipboardData(echo)), false);
        QCOMPARE(log.count(kJustCleaned), 1);
        QCOMPARE(copy(QStringLiteral("B")), true);
        QCOMPARE(m_clipboard->writes, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    }

    // A report whose ownership was replaced before it was read is dropped: the newer change has
    // its own report, and reading the newer content for the older report would count it twice.
    void supersededReportIsDropped()
    {
        LogCapture log;
        m_clipboard->copy(QStringLiteral("A"));
        const ClipboardChange first = latest();
        m_clipboard->readGate.closed = true;
        QList<bool> results;
        spawn(collectResult(&results, first), "first");
        m_clipboard->copy(QStringLiteral("B"));
        m_clipboard->readGate.open();
        QTRY_COMPARE(results, QList<bool>{false});
        QCOMPARE(log.count(kSuperseded), 1);
        QVERIFY(!cleanerState().lastClipboard);

        QCOMPARE(report(), true);
        QCOMPARE(copy(QStringLiteral("A")), true);
        QVERIFY(m_clipboard->writes.isEmpty());
    }

    // The series window is measured between reports: reads that finish late do not stretch it.
    void seriesTimeIsWhenTheChangeWasReported()
    {
        copy(QStringLiteral("A"));
        m_clock->advanceMilliseconds(400);
        m_clipboard->copy(QStringLiteral("A"));
        const ClipboardChange second = latest();
        m_clipboard->readGate.closed = true;
        QList<bool> results;
        spawn(collectResult(&results, second), "second");
        m_clock->advanceMilliseconds(5000);
        m_clipboard->readGate.open();
        QTRY_COMPARE(results, QList<bool>{true});
        QCOMPARE(m_clipboard->writes, QStringList{QStringLiteral("A")});
        QCOMPARE(cleanerState().timeStamp, second.reportedAt);
    }

    // A copy reported while the completing copy of a series is read is what the clipboard holds
    // by the time that read ends: the older copy is neither written over it nor counted, nor
    // does it complete the series; the newer one is handled as a copy of its own.
    void copyReportedDuringTheReadIsNeverOverwritten_data()
    {
        QTest::addColumn<QString>("newer");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<qint64>("tries");
        QTest::newRow("another text") << QStringLiteral("B") << QStringList() << qint64(1);
        // The older copy did not complete the series: the third copy does.
        QTest::newRow("the same text again") << QStringLiteral("A") << QStringList{QStringLiteral("A")} << qint64(2);
    }

    void copyReportedDuringTheReadIsNeverOverwritten()
    {
        QFETCH(QString, newer);
        QFETCH(QStringList, writes);
        QFETCH(qint64, tries);
        LogCapture log;
        setNotification(true);
        m_clipboard->readsFinishOnTheirCopy = true;
        copy(QStringLiteral("A"));
        m_clock->advanceMilliseconds(100);
        m_clipboard->copy(QStringLiteral("A"));
        m_clipboard->readGate.closed = true;
        QList<bool> completing;
        spawn(collectResult(&completing, latest()), "completing copy");
        m_clock->advanceMilliseconds(100);
        m_clipboard->copy(newer);
        QList<bool> newest;
        spawn(collectResult(&newest, latest()), "newer copy");
        QTRY_COMPARE(Gate::parked(), 2);
        m_clipboard->readGate.open();
        QTRY_COMPARE(completing, QList<bool>{true});
        QTRY_COMPARE(newest, QList<bool>{true});
        QVERIFY(waitForBackgroundWork());

        QCOMPARE(log.count(QStringLiteral("!!! Clipboard changed while it was read, not cleaning it.")), 1);
        QCOMPARE(m_clipboard->writes, writes);
        QCOMPARE(cleanerState().tries, tries);
        QCOMPARE(cleanerState().lastClipboard, digestOf(newer));
        const qsizetype counted = writes.size();
        QCOMPARE(totalChars(), counted);
        QCOMPARE(m_analytics->names.size(), counted);
        QCOMPARE(m_notifications->posts.size(), counted);
    }

    // A slow program's double copy: the first copy's read ends after the second was reported.
    // It is no longer the latest, but it starts the series that the second completes.
    void firstCopyReadAfterTheSecondStillCounts()
    {
        m_clipboard->readsFinishOnTheirCopy = true;
        m_clipboard->readGate.closed = true;
        QList<bool> results;
        m_clipboard->copy(QStringLiteral(" slow "));
        spawn(collectResult(&results, latest()), "first copy");
        m_clock->advanceMilliseconds(400);
        m_clipboard->copy(QStringLiteral(" slow "));
        spawn(collectResult(&results, latest()), "second copy");
        QTRY_COMPARE(Gate::parked(), 2);
        m_clipboard->readGate.open();
        QTRY_COMPARE(results, (QList<bool>{true, true}));
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_clipboard->writes, QStringList{QStringLiteral("slow")});
        QCOMPARE(totalChars(), 6);
    }

    // Mutter announces one copy twice: the second report, which may repeat the completing copy
    // and reads as no change, does not stop that copy from being cleaned.
    void repeatedAnnouncementDuringTheReadDoesNotStopTheCleaning()
    {
        const QString text = QStringLiteral(" Hello ");
        copy(text);
        m_clock->advanceMilliseconds(100);
        m_clipboard->copy(text);
        m_clipboard->readsFinishOnTheirCopy = true;
        m_clipboard->readGate.closed = true;
        const ClipboardChange completing = latest();
        QList<bool> results;
        spawn(collectResult(&results, completing), "completing copy");
        QTRY_COMPARE(Gate::parked(), 1);
        ++m_clipboard->changeId;
        ClipboardChange repeat = latest();
        repeat.mayRepeat = completing.id;
        spawn(collectResult(&results, repeat), "its second announcement");
        QTRY_COMPARE(Gate::parked(), 2);
        m_clipboard->readGate.open();
        QVERIFY(waitForBackgroundWork());

        QCOMPARE(m_clipboard->writes, QStringList{QStringLiteral("Hello")});
        QCOMPARE(totalChars(), text.size());
    }

    // A program that takes the clipboard back after every change reports the same text again
    // while the completing copy's write waits: the completing copy is still the one counted.
    void copyReportedDuringTheWriteDoesNotTakeTheCount()
    {
        const QString text = QStringLiteral(" Hello ");
        copy(text);
        m_clock->advanceMilliseconds(100);
        m_clipboard->copy(text);
        m_clipboard->writeGate.closed = true;
        QList<bool> results;
        spawn(collectResult(&results, latest()), "completing copy");
        QTRY_COMPARE(Gate::parked(), 1);
        m_clock->advanceMilliseconds(100);
        m_clipboard->copy(text);
        spawn(collectResult(&results, latest()), "copy during the write");
        QTRY_COMPARE(Gate::parked(), 2);
        m_clipboard->writeGate.open();
        QVERIFY(waitForBackgroundWork());

        QCOMPARE(results, (QList<bool>{true, true}));
        QCOMPARE(totalChars(), text.size());
        QCOMPARE(m_analytics->names.size(), 1);
    }

    void refusedWriteIsNotCounted()
    {
        LogCapture log;
        setNotification(true);
        m_clipboard->refuseWrites = true;
        copy(QStringLiteral("A"));
        QCOMPARE(copy(QStringLiteral("A")), true);
        QCOMPARE(log.count(kNotWritten), 1);
        QCOMPARE(totalChars(), 0);
        QVERIFY(m_analytics->names.isEmpty());
        QVERIFY(m_notifications->posts.isEmpty());
        QVERIFY(!cleanerState().justCleaned);
    }

    // A write that does not take effect leaves the series to be completed by the next copy of
    // the same text (a program that put it back meanwhile): that one is cleaned and counted, once.
    void copyAfterARefusedWriteCompletesTheSeries()
    {
        const QString text = QStringLiteral(" A ");
        m_clipboard->refuseWrites = true;
        copy(text);
        QCOMPARE(copy(text), true);
        QCOMPARE(totalChars(), 0);
        m_clipboard->refuseWrites = false;
        QCOMPARE(copy(text), true);
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_clipboard->writes, QStringList{QStringLiteral("A")});
        QCOMPARE(totalChars(), text.size());
        QCOMPARE(m_analytics->names.size(), 1);
    }

    void storedTotalAtItsLimits_data()
    {
        constexpr qint64 largest = std::numeric_limits<qint64>::max();
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<qint64>("after");
        QTest::newRow("stops at the largest value") << largest - 2 << largest;
        QTest::newRow("exactly reaches it") << largest - 3 << largest;
        QTest::newRow("a negative total counts as none") << qint64(-50) << qint64(3);
    }

    void storedTotalAtItsLimits()
    {
        QFETCH(qint64, stored);
        QFETCH(qint64, after);
        m_store->values[preference::totalChars] = QVariant::fromValue(stored);
        copy(QStringLiteral("abc"));
        copy(QStringLiteral("abc"));
        QCOMPARE(totalChars(), after);
    }

    void echoCheckComesBeforeAnyWait()
    {
        copy(QStringLiteral("A"));
        copy(QStringLiteral("A"));
        m_clipboard->readGate.closed = true;
        LogCapture log;
        QCoro::Task<bool> echo = handleClipboardData(latest());
        QVERIFY(echo.isReady());
        QCOMPARE(log.count(kJustCleaned), 1);
    }

    void handlingsInterleaveAtTheirWaits()
    {
        m_clipboard->copy(QStringLiteral("A"));
        m_clipboard->readGate.closed = true;
        QList<bool> results;
        spawn(collectResult(&results, latest()), "first");
        spawn(collectResult(&results, latest()), "second");
        QTRY_COMPARE(Gate::parked(), 2);
        QVERIFY(results.isEmpty());
        m_clipboard->readGate.open();
        QTRY_COMPARE(results, (QList<bool>{true, true}));
        // Both read the shared state when they ran: the second continued the first one's series.
        QCOMPARE(cleanerState().tries, 2);
        QCOMPARE(m_clipboard->writes, QStringList{QStringLiteral("A")});
        // The clean's analytics event goes out on a later turn: it belongs to this case.
        QTRY_COMPARE(m_analytics->names.size(), 1);
    }

    void notificationDecisionReadsTriesWhenItRuns()
    {
        LogCapture log;
        setNotification(true);
        m_store->boolReadGate.closed = true;
        m_store->boolReadGateKey = preference::notification;
        copy(QStringLiteral("A"));
        copy(QStringLiteral("A"));
        deliverEcho();
        copy(QStringLiteral("A"));
        m_store->boolReadGate.open();
        QVERIFY(waitForBackgroundWork());
        // By the time either decision read its setting, the series had gone past its count.
        QVERIFY(m_notifications->posts.isEmpty());
        QCOMPARE(log.count(kNotificationOff), 2);
        QCOMPARE(m_analytics->names.size(), 1);
    }

    void notificationsOff()
    {
        LogCapture log;
        setNotification(false);
        copy(QStringLiteral("A"));
        copy(QStringLiteral("A"));
        QVERIFY(m_notifications->posts.isEmpty());
        QCOMPARE(log.count(kNotificationOff), 1);
    }

    void clearsBeforePosting()
    {
        CallLog calls;
        m_notifications->log = &calls;
        setNotification(true);
        copy(QStringLiteral("A"));
        copy(QStringLiteral("A"));
        QCOMPARE(calls.calls, (QStringList{QStringLiteral("clear all"),
                                           QStringLiteral("post Fennory Activated | 1 characters cleaned.")}));
        QVERIFY(m_notifications->posts.at(0).id >= 0 && m_notifications->posts.at(0).id <= 9999);
    }

    void failingStoreEndsOnlyThatHandling()
    {
        m_store->failReads = true;
        m_clipboard->copy(QStringLiteral("A"));
        QVERIFY_THROWS_EXCEPTION(PlatformError, runTask(handleClipboardData(latest())));
        QVERIFY(!cleanerState().lastClipboard);
        m_store->failReads = false;
        QCOMPARE(copy(QStringLiteral("A")), true);
        QCOMPARE(cleanerState().tries, 1);
    }

    void failingReaderEndsOnlyThatHandling()
    {
        copy(QStringLiteral("A"));
        m_clipboard->failReads = true;
        QVERIFY_THROWS_EXCEPTION(PlatformError, runTask(handleClipboardData(latest())));
        QCOMPARE(cleanerState().tries, 1);
        m_clipboard->failReads = false;
        copy(QStringLiteral("A"));
        QCOMPARE(m_clipboard->writes.size(), 1);
    }

    void failingWriterLeavesNoEchoSuppression()
    {
        copy(QStringLiteral("A"));
        m_clipboard->failWrites = true;
        m_clipboard->copy(QStringLiteral("A"));
        QVERIFY_THROWS_EXCEPTION(PlatformError, runTask(handleClipboardData(latest())));
        QVERIFY(!cleanerState().justCleaned);
        QCOMPARE(totalChars(), 0);
        QVERIFY(m_analytics->names.isEmpty());
        // The series stays advanced: the next copy is examined, rewritten, and not counted.
        m_clipboard->failWrites = false;
        QCOMPARE(copy(QStringLiteral("A")), true);
        QCOMPARE(cleanerState().tries, 3);
        QCOMPARE(m_clipboard->writes.size(), 1);
        QCOMPARE(totalChars(), 0);
    }

    // The clipboard was rewritten, so its echo will come even though the count failed.
    void failingTotalWriteStillExpectsTheEcho()
    {
        m_knownOrigin = false;
        copy(QStringLiteral("A"));
        m_store->failWrites = true;
        m_clipboard->copy(QStringLiteral("A"));
        QVERIFY_THROWS_EXCEPTION(PlatformError, runTask(handleClipboardData(latest())));
        QCOMPARE(m_clipboard->writes.size(), 1);
        QVERIFY(cleanerState().justCleaned);
        m_store->failWrites = false;
        QCOMPARE(report(), false);
    }

    void queuedEchoIsSwallowedWhateverTheStoreDoes_data()
    {
        QTest::addColumn<bool>("storeYields");
        QTest::newRow("store completes in place") << false;
        QTest::newRow("store yields") << true;
    }

    // Where ownership is unknown, the watcher queues the report of our own write: it arrives
    // after the flag, which goes up with the write, whether or not the store's write of the
    // count finishes in place.
    void queuedEchoIsSwallowedWhateverTheStoreDoes()
    {
        QFETCH(bool, storeYields);
        m_knownOrigin = false;
        QList<bool> echoResults;
        copy(QStringLiteral(" A "));
        m_store->yieldEachCall = storeYields;
        m_clipboard->onWrite = [&] {
            const ClipboardChange echo = latest();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&, echo] { spawn(collectResult(&echoResults, echo), "echo"); }, Qt::QueuedConnection);
        };
        m_clipboard->copy(QStringLiteral(" A "));
        runTask(handleClipboardData(latest()));
        m_clipboard->onWrite = {};
        QTRY_COMPARE(echoResults.size(), 1);
        QCOMPARE(echoResults.at(0), false);
        QVERIFY(!cleanerState().justCleaned);
        QTRY_COMPARE(totalChars(), 3);
        QCOMPARE(copy(QStringLiteral("B")), true);
    }
};

QTEST_GUILESS_MAIN(TestCleaner)
#include "tst_cleaner.moc"
