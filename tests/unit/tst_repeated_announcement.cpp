// SPDX-License-Identifier: MIT
// One copy announced twice is one copy when the X server's clock puts the two within 1 ms; a
// program's copies, however quick, and anything that differs are not.
#include "repeated_announcement.h"

#include <QTest>

using namespace fennory;

namespace {

struct Report
{
    quint64 id;
    quint32 serverTimeMs;
    QString text;
    ClipboardOrigin origin = ClipboardOrigin::Foreign;
    std::optional<qsizetype> htmlLength = 20;
};

} // namespace

Q_DECLARE_METATYPE(Report)

class TestRepeatedAnnouncement : public QObject
{
    Q_OBJECT

private slots:
    void secondOfAPairIsTheRepeat_data()
    {
        QTest::addColumn<Report>("first");
        QTest::addColumn<Report>("second");
        QTest::addColumn<bool>("repeat");
        // Mutter's pair: the same or the next server millisecond, same content.
        QTest::newRow("same millisecond") << Report{1, 1000, "text"} << Report{2, 1000, "text"} << true;
        QTest::newRow("1 ms apart") << Report{1, 1000, "text"} << Report{2, 1001, "text"} << true;
        // A program copying twice in a row (a macro key, xdotool): a few milliseconds apart.
        QTest::newRow("2 ms apart") << Report{1, 1000, "text"} << Report{2, 1002, "text"} << false;
        QTest::newRow("5 ms apart") << Report{1, 1000, "text"} << Report{2, 1005, "text"} << false;
        QTest::newRow("across the clock's wrap") << Report{1, 0xffffffff, "text"} << Report{2, 0, "text"} << true;
        QTest::newRow("far apart across the wrap") << Report{1, 0xfffffff0, "text"} << Report{2, 12, "text"} << false;
        QTest::newRow("other text") << Report{1, 1000, "text"} << Report{2, 1000, "texT"} << false;
        QTest::newRow("other HTML") << Report{1, 1000, "text"} << Report{2, 1000, "text", ClipboardOrigin::Foreign, 21}
                                    << false;
        QTest::newRow("no HTML the second time")
            << Report{1, 1000, "text"} << Report{2, 1000, "text", ClipboardOrigin::Foreign, std::nullopt} << false;
        // Reads may finish in either order: the one read second is the repeat.
        QTest::newRow("read newest first") << Report{2, 1001, "text"} << Report{1, 1000, "text"} << true;
        // A report between them: not a pair.
        QTest::newRow("not neighbours") << Report{1, 1000, "text"} << Report{3, 1000, "text"} << false;
        // Our own write coming back is the cleaner's business.
        QTest::newRow("our own echo") << Report{1, 1000, "text"} << Report{2, 1000, "text", ClipboardOrigin::Ours}
                                      << false;
    }

    void secondOfAPairIsTheRepeat()
    {
        QFETCH(Report, first);
        QFETCH(Report, second);
        QFETCH(bool, repeat);
        RepeatedAnnouncement repeats;
        QVERIFY(!repeats.repeats(change(first), first.serverTimeMs, content(first)));
        QCOMPARE(repeats.repeats(change(second), second.serverTimeMs, content(second)), repeat);
    }

    // When the reports are handled says nothing: two copies 100 ms apart by the server's clock,
    // handled in the same microsecond after a stall, are two copies.
    void handlingTimeDoesNotDecide()
    {
        RepeatedAnnouncement repeats;
        const ClipboardSnapshot text{QStringLiteral("text"), 20};
        QVERIFY(!repeats.repeats({1, 5'000'000, ClipboardOrigin::Foreign}, 1000, text));
        QVERIFY(!repeats.repeats({2, 5'000'000, ClipboardOrigin::Foreign}, 1100, text));
    }

    void aPairCountsOnceThenCopiesCountAgain()
    {
        // Mutter's pair for a re-copy 4 s after the first copy, then a person's quick second
        // copy: three reports, two copies.
        RepeatedAnnouncement repeats;
        const Report reports[] = {{1, 0, "text"}, {2, 4000, "text"}, {3, 4000, "text"}, {4, 4200, "text"}};
        QList<bool> seen;
        for (const Report &report : reports)
            seen.append(repeats.repeats(change(report), report.serverTimeMs, content(report)));
        QCOMPARE(seen, (QList<bool>{false, false, true, false}));
    }

private:
    static ClipboardChange change(const Report &report) { return {report.id, 0, report.origin}; }
    static ClipboardSnapshot content(const Report &report) { return {report.text, report.htmlLength}; }
};

QTEST_GUILESS_MAIN(TestRepeatedAnnouncement)
#include "tst_repeated_announcement.moc"
