// SPDX-License-Identifier: MIT
// Restore Formatting against fakes: what a cleaning keeps, when a newer copy forgets it, and
// that the copy put back is neither cleaned again by itself nor counted.
#include "core/spawn.h"
#include "services/cleaner.h"
#include "services/restore_point.h"
#include "support/cleaner_fixture.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QSignalSpy>
#include <QtTest>

using namespace fennory;

// The restore's log line for a clipboard that has no cleaning to undo. Tests count its
// appearances, so it has to follow the program's wording.
static const QString kNothingToRestore = QStringLiteral("!!! Nothing to restore: the clipboard holds no cleaning of ours.");

// Gives the spawned tests a task without a result: the answer of handleClipboardData is dropped.
// The change is taken by value, so the coroutine owns it while it is suspended; a reference to the
// caller's temporary would dangle by then.
static QCoro::Task<> handle(ClipboardChange change)
{
    co_await handleClipboardData(change);
}

// Plays the user against a fake clipboard and a fake clock. Putting something on the fake
// clipboard tells the cleaner nothing by itself: a test has to deliver the report afterwards,
// through report() or by spawning handle(). A cleaning that writes leaves its original in the
// RestorePoint singleton, and restoreFormatting() puts that back through the same fake, where
// `restores` is kept apart from `writes`. Both the singleton and the cleaner's state outlive a
// single test, so each test starts from init().
class TestRestoreFormatting : public CleanerFixture
{
    Q_OBJECT

private:
    // Delivers the clipboard's present content as one change and answers whether the cleaner
    // examined it; false means it was passed over, as an echo of our own write is. Work the report
    // set off is finished on return, so callers can check counts and notes at once.
    bool report()
    {
        const bool examined = runTask(handleClipboardData(m_clipboard->latestChange(m_clock->now, m_knownOrigin)));
        // qFail records the failure without leaving the function. QFAIL would not compile here, as
        // it returns without a value.
        if (!waitForBackgroundWork())
            QTest::qFail("the work a report set off did not finish", __FILE__, __LINE__);
        return examined;
    }

    // One copy by the user, 100 ms after whatever came before. Two calls in a row with the same
    // text are therefore close enough to count as a double copy.
    void copy(const QString &text, const std::optional<QString> &html = QStringLiteral("<b>rich</b>"))
    {
        m_clock->advanceMilliseconds(100);
        m_clipboard->copy(text, html);
        report();
    }

    // The user copies `text` twice, which cleans it, and the report of our write arrives.
    void copyTwice(const QString &text, const std::optional<QString> &html = QStringLiteral("<b>rich</b>"))
    {
        const qsizetype writesBefore = m_clipboard->writes.size();
        copy(text, html);
        copy(text, html);
        // The pair gives exactly one write. A failing check returns from this helper alone, and
        // the calling test goes on after it.
        QCOMPARE(m_clipboard->writes.size(), writesBefore + 1);
        QCOMPARE(report(), false); // the echo
    }

    // Handed to the fake with each report: whether the platform can tell that a change was our own
    // write. When false, the cleaner has to recognise its echo some other way.
    bool m_knownOrigin = true;

private Q_SLOTS:
    void init()
    {
        setUpCleaner();
        // Qt Test runs all the slots on one object, so a row that set this to false would
        // otherwise pass it on to the next test.
        m_knownOrigin = true;
    }

    void restoresWhatTheCleaningReplaced_data()
    {
        QTest::addColumn<bool>("knownOrigin");
        QTest::newRow("the platform knows our own write") << true;
        QTest::newRow("the platform cannot tell who wrote") << false;
    }

    // Follows one cleaning through its whole life: cleaned, restored, the restored copy reported,
    // and a second restore that finds nothing. Both rows expect the same outcome, whether or not
    // the platform names the writer.
    void restoresWhatTheCleaningReplaced()
    {
        QFETCH(bool, knownOrigin);
        m_knownOrigin = knownOrigin;
        const QString text = QStringLiteral("  Fennory \n");
        const QString html = QStringLiteral("<b>Fennory</b>");
        // Set up before the cleaning, so that it sees both changes: true when the point is kept,
        // false when it is used.
        QSignalSpy availability(&RestorePoint::instance(), &RestorePoint::availabilityChanged);
        copyTwice(text, html);
        QCOMPARE(m_clipboard->writes.constLast(), QStringLiteral("Fennory"));
        QVERIFY(RestorePoint::instance().available());
        QCOMPARE(availability.size(), 1);
        QCOMPARE(availability.at(0).at(0).toBool(), true);
        // Taken after the cleaning was counted. The same total further down shows that the
        // restored copy added nothing.
        const qint64 total = totalChars();

        QCOMPARE(runTask(restoreFormatting()), RestoreResult::restored);
        QCOMPARE(m_clipboard->restores.size(), 1);
        QCOMPARE(*m_clipboard->restores[0].plainText, text);
        // The plain text is held apart from the formats, so the HTML is the one entry expected
        // here.
        const QList<ClipboardFormat> expected{{QByteArrayLiteral("text/html"), html.toUtf8(), {}}};
        QCOMPARE(m_clipboard->restores[0].formats, expected);
        QVERIFY(!RestorePoint::instance().available());
        QCOMPARE(availability.size(), 2);
        QCOMPARE(availability.at(1).at(0).toBool(), false);

        // The restored copy's report is our own: not cleaned, not counted.
        LogCapture log;
        QCOMPARE(report(), false);
        QCOMPARE(log.count(QStringLiteral("!!! Clipboard just cleaned, ignoring this setData()")), 1);
        QCOMPARE(m_clipboard->writes.size(), 1);
        QCOMPARE(totalChars(), total);
        // Once put back, there is nothing more to restore.
        QCOMPARE(runTask(restoreFormatting()), RestoreResult::nothingToRestore);
        QCOMPARE(m_clipboard->restores.size(), 1);
    }

    // The copy put back starts no series: one more copy of it is a first copy, two clean again.
    void aDoubleCopyAfterARestoreCleansAgain()
    {
        const QString text = QStringLiteral(" again ");
        copyTwice(text);
        QCOMPARE(runTask(restoreFormatting()), RestoreResult::restored);
        QCOMPARE(report(), false);
        copy(text);
        QCOMPARE(m_clipboard->writes.size(), 1);
        // One try means the restored copy's report was not taken as the first of a pair. Had it
        // been, this copy would have completed the pair and written.
        QCOMPARE(cleanerState().tries, 1);
        copy(text);
        QCOMPARE(m_clipboard->writes.size(), 2);
        // The whole text counts, white space included: \" again \" has 7 characters, and two
        // cleanings make 14.
        QCOMPARE(totalChars(), 2 * text.size());
        QVERIFY(RestorePoint::instance().available());
    }

    // The null text stands for the image and \"paused\" doubles as the switch for the setting; the
    // test branches on both. The last row repeats the text that was cleaned, so a newer copy has
    // to forget the point even when its text is no different.
    void aNewerCopyForgetsIt_data()
    {
        QTest::addColumn<QString>("newer");
        QTest::newRow("another text") << QStringLiteral("other");
        QTest::newRow("an image") << QString();
        QTest::newRow("white space alone") << QStringLiteral("   ");
        QTest::newRow("while cleaning is paused") << QStringLiteral("paused");
        QTest::newRow("the same text again") << QStringLiteral(" same ");
    }

    void aNewerCopyForgetsIt()
    {
        QFETCH(QString, newer);
        copyTwice(QStringLiteral(" same "));
        QVERIFY(RestorePoint::instance().available());
        // Paused after the cleaning, since a cleaning is needed first for there to be a point to
        // forget.
        if (newer == QStringLiteral("paused"))
            m_store->values[preference::paused] = true;
        // Five seconds, against the 100 ms within a pair, set the newer copy apart from the two
        // before it.
        m_clock->advanceMilliseconds(5000);
        if (newer.isNull())
            m_clipboard->copyImage();
        else
            m_clipboard->copy(newer);
        report();
        QVERIFY(!RestorePoint::instance().available());

        LogCapture log;
        QCOMPARE(runTask(restoreFormatting()), RestoreResult::nothingToRestore);
        QCOMPARE(log.count(kNothingToRestore), 1);
        QVERIFY(m_clipboard->restores.isEmpty());
    }

    // A copy reported while the cleaning's write was on its way is newer than what was cleaned.
    void aCopyDuringTheWriteForgetsIt()
    {
        const QString text = QStringLiteral(" during ");
        copy(text);
        // The second copy is made by hand instead of through copy(), whose report() runs the task
        // to its end. With the gate closed, the write cannot get there.
        m_clock->advanceMilliseconds(100);
        m_clipboard->copy(text);
        m_clipboard->writeGate.closed = true;
        spawn(handle(m_clipboard->latestChange(m_clock->now)), "completing copy");
        // Runs the event loop until the write is held at the gate. Without this wait the newer
        // copy could be reported before the cleaning had begun to write.
        QTRY_COMPARE(Gate::parked(), 1);
        m_clock->advanceMilliseconds(100);
        m_clipboard->copy(QStringLiteral("newer"));
        spawn(handle(m_clipboard->latestChange(m_clock->now)), "newer copy");
        m_clipboard->writeGate.open();
        QVERIFY(waitForBackgroundWork());
        // The cleaning's own write still goes through; what it replaced is no longer offered,
        // because the newer copy arrived first.
        QCOMPARE(m_clipboard->writes.size(), 1);
        QVERIFY(!RestorePoint::instance().available());
    }

    void nothingIsKeptWithoutAWrite_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the clipboard held the plain text already") << QStringLiteral("plain") << false;
        // The white space around the text makes a write necessary, and the fake then refuses it.
        // The row above has neither formatting nor white space, so it never gets as far as a
        // write.
        QTest::newRow("the write did not take effect") << QStringLiteral(" plain ") << true;
    }

    void nothingIsKeptWithoutAWrite()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        LogCapture log;
        m_clipboard->refuseWrites = refused;
        // Text without HTML, copied twice 100 ms apart: enough to complete a pair, so that it is
        // the missing write and not a missing second copy that leaves no point.
        for (int i = 0; i < 2; ++i) {
            m_clock->advanceMilliseconds(100);
            m_clipboard->copyTextOnly(text);
            report();
        }
        // Examined: the second copy went as far as the write, or as deciding it needs none.
        QCOMPARE(log.count(refused ? QStringLiteral("!!! Clipboard write did not take effect, not counting it.")
                                   : QStringLiteral("!!! Clipboard already holds the plain text, not rewriting it.")),
                 1);
        QVERIFY(!RestorePoint::instance().available());
        QCOMPARE(runTask(restoreFormatting()), RestoreResult::nothingToRestore);
    }

    // A restore the platform refuses leaves the point for another try.
    void aRefusedRestoreKeepsThePoint()
    {
        copyTwice(QStringLiteral(" kept "));
        // Refused from here on, after the cleaning's write has succeeded. The fake applies the
        // same switch to restores.
        m_clipboard->refuseWrites = true;
        LogCapture log;
        QCOMPARE(runTask(restoreFormatting()), RestoreResult::notWritten);
        QCOMPARE(log.count(QStringLiteral("!!! Clipboard write did not take effect, nothing restored.")), 1);
        QVERIFY(RestorePoint::instance().available());
        m_clipboard->refuseWrites = false;
        // No new copy in between: the point kept through the refusal is enough for the second try.
        QCOMPARE(runTask(restoreFormatting()), RestoreResult::restored);
        QCOMPARE(*m_clipboard->restores.constLast().plainText, QStringLiteral(" kept "));
    }

    // The cleaning's note offers the restore; chosen, it puts the copy back. A cleaning that
    // wrote nothing has nothing to restore, and its note offers nothing.
    void theNotificationOffersTheRestore()
    {
        m_store->values[preference::notification] = true;
        copyTwice(QStringLiteral(" noted "), QStringLiteral("<u>noted</u>"));
        QCOMPARE(m_notifications->posts.size(), 1);
        // Five letters and two spaces make the 7.
        QCOMPARE(m_notifications->posts[0].body, QStringLiteral("7 characters cleaned."));
        QCOMPARE(m_notifications->posts[0].actionLabel, QStringLiteral("Restore Formatting"));
        QCOMPARE(m_notifications->actions.size(), 1);
        // Choosing the action only starts the restore, so the result can be checked once the
        // background work is done.
        m_notifications->actions[0].onChosen();
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_clipboard->restores.size(), 1);
        QCOMPARE(*m_clipboard->restores[0].plainText, QStringLiteral(" noted "));
        QCOMPARE(m_clipboard->restores[0].formats.constFirst().data, QByteArrayLiteral("<u>noted</u>"));

        // The second half: plain text copied twice is still noted, but nothing was written and the
        // label stays empty.
        m_clock->advanceMilliseconds(5000);
        for (int i = 0; i < 2; ++i) {
            m_clock->advanceMilliseconds(100);
            m_clipboard->copyTextOnly(QStringLiteral("plain"));
            report();
        }
        QCOMPARE(m_notifications->posts.size(), 2);
        QCOMPARE(m_notifications->posts[1].actionLabel, QString());
    }

    // Chosen after a newer copy, the action puts nothing back.
    void theNotificationsActionAfterANewerCopy()
    {
        m_store->values[preference::notification] = true;
        copyTwice(QStringLiteral(" noted "));
        copy(QStringLiteral("newer"));
        // The newer copy was a single one and posted no note, so this is still the action of the
        // first cleaning, held after its point is gone.
        QCOMPARE(m_notifications->actions.size(), 1);
        LogCapture log;
        m_notifications->actions[0].onChosen();
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(log.count(kNothingToRestore), 1);
        QVERIFY(m_clipboard->restores.isEmpty());
    }

    // Cleaning on request keeps what it replaced as well.
    void cleanNowKeepsAPoint()
    {
        m_clipboard->copy(QStringLiteral(" now "), QStringLiteral("<i>now</i>"));
        // A single copy, which is not cleaned by itself; the request below does it without waiting
        // for a second.
        report();
        QCOMPARE(runTask(cleanClipboardNow()), CleanNowResult::cleaned);
        // Checked before content() is dereferenced below; a failure here ends the test first.
        QVERIFY(RestorePoint::instance().available());
        QCOMPARE(RestorePoint::instance().content()->text, QStringLiteral(" now "));
    }
};

// Runs under a QCoreApplication, so no widget can be created in these tests. The moc include has
// to follow, because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestRestoreFormatting)
#include "tst_restore_formatting.moc"
