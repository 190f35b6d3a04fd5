// SPDX-License-Identifier: MIT
// One copy announced twice within a moment is one copy; a person's copies, however quick, and
// anything that differs are not.
#include "repeated_announcement.h"

#include <QTest>

using namespace fennory;

namespace {

struct Report
{
    quint64 id;
    qint64 atMicroseconds;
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
        // Mutter's pair: under a millisecond apart, same content.
        QTest::newRow("0.1 ms apart") << Report{1, 1000, "text"} << Report{2, 1100, "text"} << true;
        QTest::newRow("20 ms apart") << Report{1, 1000, "text"} << Report{2, 21000, "text"} << true;
        // A person's double copy with the key held down.
        QTest::newRow("30 ms apart") << Report{1, 1000, "text"} << Report{2, 31000, "text"} << false;
        QTest::newRow("other text") << Report{1, 1000, "text"} << Report{2, 1100, "texT"} << false;
        QTest::newRow("other HTML") << Report{1, 1000, "text"} << Report{2, 1100, "text", ClipboardOrigin::Foreign, 21}
                                    << false;
        QTest::newRow("no HTML the second time")
            << Report{1, 1000, "text"} << Report{2, 1100, "text", ClipboardOrigin::Foreign, std::nullopt} << false;
        // Reads may finish in either order: the one read second is the repeat.
        QTest::newRow("read newest first") << Report{2, 1100, "text"} << Report{1, 1000, "text"} << true;
        // A report between them: not a pair.
        QTest::newRow("not neighbours") << Report{1, 1000, "text"} << Report{3, 1100, "text"} << false;
        // Our own write coming back is the cleaner's business.
        QTest::newRow("our own echo") << Report{1, 1000, "text"} << Report{2, 1100, "text", ClipboardOrigin::Ours}
                                      << false;
    }

    void secondOfAPairIsTheRepeat()
    {
        QFETCH(Report, first);
        QFETCH(Report, second);
        QFETCH(bool, repeat);
        RepeatedAnnouncement repeats;
        QVERIFY(!repeats.repeats(change(first), content(first)));
        QCOMPARE(repeats.repeats(change(second), content(second)), repeat);
    }

    void aPairCountsOnceThenCopiesCountAgain()
    {
        // Mutter's pair for a re-copy 4 s after the first copy, then a person's quick second
        // copy: three reports, two copies.
        RepeatedAnnouncement repeats;
        const Report reports[] = {{1, 0, "text"}, {2, 4'000'000, "text"}, {3, 4'000'050, "text"}, {4, 4'200'000, "text"}};
        QList<bool> seen;
        for (const Report &report : reports)
            seen.append(repeats.repeats(change(report), content(report)));
        QCOMPARE(seen, (QList<bool>{false, false, true, false}));
    }

private:
    static ClipboardChange change(const Report &report) { return {report.id, report.atMicroseconds, report.origin}; }
    static ClipboardSnapshot content(const Report &report) { return {report.text, report.htmlLength}; }
};

QTEST_GUILESS_MAIN(TestRepeatedAnnouncement)
#include "tst_repeated_announcement.moc"
