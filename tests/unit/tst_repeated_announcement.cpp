// SPDX-License-Identifier: MIT
// One copy announced twice is one copy when the X server's clock puts the two within 25 ms; a
// person's copies, however quick, and anything that differs are not.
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
    quint32 owner = 7;
};

} // namespace

using Kind = RepeatedAnnouncement::Kind;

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
        QTest::newRow("22 ms apart, as on a loaded machine") << Report{1, 1000, "text"} << Report{2, 1022, "text"} << true;
        QTest::newRow("25 ms apart") << Report{1, 1000, "text"} << Report{2, 1025, "text"} << true;
        // A person's quickest double copy, the key held down.
        QTest::newRow("30 ms apart") << Report{1, 1000, "text"} << Report{2, 1030, "text"} << false;
        QTest::newRow("across the clock's wrap") << Report{1, 0xfffffffe, "text"} << Report{2, 1, "text"} << true;
        QTest::newRow("far apart across the wrap") << Report{1, 0xfffffff0, "text"} << Report{2, 40, "text"} << false;
        QTest::newRow("other text") << Report{1, 1000, "text"} << Report{2, 1000, "texT"} << false;
        // Of Mutter's pair, the saved copy may be read before the new source replaced it.
        QTest::newRow("no HTML the first time")
            << Report{1, 1000, "text", ClipboardOrigin::Foreign, std::nullopt} << Report{2, 1002, "text"} << true;
        QTest::newRow("another owner window")
            << Report{1, 1000, "text"} << Report{2, 1000, "text", ClipboardOrigin::Foreign, 20, 8} << false;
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
        RepeatedAnnouncement repeats(25);
        QCOMPARE(classify(repeats, first), Kind::Copy);
        QCOMPARE(classify(repeats, second) == Kind::Repeat, repeat);
    }

    void savedCopyOfAProgramThatQuit_data()
    {
        QTest::addColumn<Report>("copy");
        QTest::addColumn<Report>("next");
        QTest::addColumn<Kind>("kind");
        // Mutter's saved text, offered through the same window 215 ms after the copy.
        QTest::newRow("saved text without the HTML")
            << Report{1, 1000, "text"} << Report{2, 1215, "text", ClipboardOrigin::Foreign, std::nullopt} << Kind::SavedCopy;
        // The program copying again offers its HTML again.
        QTest::newRow("a second copy with its HTML") << Report{1, 1000, "text"} << Report{2, 1215, "text"} << Kind::Copy;
        QTest::newRow("a plain copy copied again")
            << Report{1, 1000, "text", ClipboardOrigin::Foreign, std::nullopt}
            << Report{2, 1215, "text", ClipboardOrigin::Foreign, std::nullopt} << Kind::Copy;
        QTest::newRow("other text") << Report{1, 1000, "text"} << Report{2, 1215, "other", ClipboardOrigin::Foreign, std::nullopt}
                                    << Kind::Copy;
        QTest::newRow("another owner window")
            << Report{1, 1000, "text"} << Report{2, 1215, "text", ClipboardOrigin::Foreign, std::nullopt, 8} << Kind::Copy;
        QTest::newRow("more than a second later")
            << Report{1, 1000, "text"} << Report{2, 2100, "text", ClipboardOrigin::Foreign, std::nullopt} << Kind::Copy;
        QTest::newRow("not the next report")
            << Report{1, 1000, "text"} << Report{3, 1215, "text", ClipboardOrigin::Foreign, std::nullopt} << Kind::Copy;
    }

    void savedCopyOfAProgramThatQuit()
    {
        QFETCH(Report, copy);
        QFETCH(Report, next);
        QFETCH(Kind, kind);
        RepeatedAnnouncement announcements(25);
        QCOMPARE(classify(announcements, copy), Kind::Copy);
        QCOMPARE(classify(announcements, next), kind);
    }

    // When the reports are handled says nothing: two copies 100 ms apart by the server's clock,
    // handled in the same microsecond after a stall, are two copies.
    void handlingTimeDoesNotDecide()
    {
        RepeatedAnnouncement repeats(25);
        const ClipboardSnapshot text{QStringLiteral("text"), 20};
        const RepeatedAnnouncement::Content content = RepeatedAnnouncement::contentOf(text);
        QCOMPARE(repeats.classify({1, 5'000'000, ClipboardOrigin::Foreign}, 7, 1000, content), Kind::Copy);
        QCOMPARE(repeats.classify({2, 5'000'000, ClipboardOrigin::Foreign}, 7, 1100, content), Kind::Copy);
    }

    void aPairCountsOnceThenCopiesCountAgain()
    {
        // Mutter's pair for a re-copy 4 s after the first copy, then a person's quick second
        // copy: three reports, two copies.
        RepeatedAnnouncement repeats(25);
        const Report reports[] = {{1, 0, "text"}, {2, 4000, "text"}, {3, 4000, "text"}, {4, 4200, "text"}};
        QList<Kind> seen;
        for (const Report &report : reports)
            seen.append(classify(repeats, report));
        QCOMPARE(seen, (QList<Kind>{Kind::Copy, Kind::Copy, Kind::Repeat, Kind::Copy}));
    }

private:
    static Kind classify(RepeatedAnnouncement &announcements, const Report &report)
    {
        return announcements.classify({report.id, 0, report.origin}, report.owner, report.serverTimeMs,
                                      RepeatedAnnouncement::contentOf({report.text, report.htmlLength}));
    }
};

QTEST_GUILESS_MAIN(TestRepeatedAnnouncement)
#include "tst_repeated_announcement.moc"
