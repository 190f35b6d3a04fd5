// SPDX-License-Identifier: MIT
// The macOS clipboard's decisions around the pasteboard: one report per new change count, our
// own write known by the count it produced, reads of superseded reports refused, marked content
// left alone, the size cap, and the polling pace. A fake pasteboard and timer stand in for AppKit.
#include "mac_clipboard.h"

#include "core/clock.h"
#include "core/plugin_registry.h"
#include "support/fakes.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/watched_clipboard.h"

#include <QHash>
#include <QtTest>

using namespace fennory;
using namespace std::chrono_literals;

namespace {

const QString kPlain = QStringLiteral("public.utf8-plain-text");
const QString kHtml = QStringLiteral("public.html");
// What a program puts on the pasteboard: each type with its bytes.
using Contents = QList<std::pair<QString, QByteArray>>;

// What the fake pasteboard holds; the test keeps it after the clipboard takes the fake.
struct Board
{
    qint64 count = 40;
    Contents items;
    int dataReads = 0;
    bool refuseWrites = false;
    PasteboardAccess access = PasteboardAccess::allowed; // the user's choice in System Settings
    std::function<void()> duringRead; // another program acting while the owner is asked
    std::function<void()> afterWrite;

    // Another program copies: a new change count and new contents.
    void copy(Contents contents)
    {
        ++count;
        items = std::move(contents);
    }
    void copyText(const QString &text) { copy({{kPlain, text.toUtf8()}}); }
};

class FakePasteboard : public Pasteboard
{
public:
    explicit FakePasteboard(std::shared_ptr<Board> board)
        : m_board(std::move(board))
    {
    }
    qint64 changeCount() const override { return m_board->count; }
    QStringList types() const override
    {
        QStringList types;
        for (const auto &[type, bytes] : m_board->items)
            types.append(type);
        return types;
    }
    std::optional<QByteArray> data(const QString &type) const override
    {
        ++m_board->dataReads;
        if (m_board->duringRead)
            std::exchange(m_board->duringRead, nullptr)();
        for (const auto &[offered, bytes] : m_board->items) {
            if (offered == type)
                return bytes;
        }
        return std::nullopt;
    }
    std::optional<qint64> write(const QString &text, const QList<ClipboardFormat> &formats) override
    {
        // Clearing takes the pasteboard whether or not the text then goes in.
        const qint64 cleared = ++m_board->count;
        m_board->items.clear();
        if (m_board->refuseWrites)
            return std::nullopt;
        m_board->items = {{kPlain, text.toUtf8()}};
        for (const ClipboardFormat &format : formats)
            m_board->items.append({QString::fromUtf8(format.type), format.data});
        if (m_board->afterWrite)
            std::exchange(m_board->afterWrite, nullptr)();
        return cleared;
    }
    PasteboardAccess access() const override { return m_board->access; }

private:
    std::shared_ptr<Board> m_board;
};

struct Schedule
{
    bool running = false;
    std::chrono::milliseconds interval{0};
    std::chrono::milliseconds tolerance{0};
    std::function<void()> tick;
};

class FakeTimer : public PollTimer
{
public:
    explicit FakeTimer(std::shared_ptr<Schedule> schedule)
        : m_schedule(std::move(schedule))
    {
    }
    void start(std::chrono::milliseconds interval, std::chrono::milliseconds tolerance,
               std::function<void()> tick) override
    {
        *m_schedule = {true, interval, tolerance, std::move(tick)};
    }
    void stop() override { m_schedule->running = false; }

private:
    std::shared_ptr<Schedule> m_schedule;
};

} // namespace

Q_DECLARE_METATYPE(PasteboardAccess)

class TestMacClipboard : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeClock> m_clock;
    std::shared_ptr<Board> m_board;
    std::shared_ptr<Schedule> m_schedule;
    std::unique_ptr<Watched> m_watched;

    void watch(MacClipboard::Limits limits = {})
    {
        auto clipboard = std::make_shared<MacClipboard>(std::make_unique<FakePasteboard>(m_board),
                                                        std::make_unique<FakeTimer>(m_schedule), limits);
        m_watched = std::make_unique<Watched>(clipboard);
    }

    // One tick of the poll timer, as the run loop would fire it.
    void tick()
    {
        QVERIFY(m_schedule->running);
        m_schedule->tick();
    }
    const QList<ClipboardChange> &changes() const { return m_watched->listener.changes; }
    std::optional<ClipboardSnapshot> read(const ClipboardChange &change)
    {
        return runTask(m_watched->clipboard->read(change));
    }

private Q_SLOTS:
    void init()
    {
        PluginRegistry::instance().clear();
        m_clock = std::make_shared<FakeClock>();
        PluginRegistry::instance().add<Clock>(m_clock);
        m_board = std::make_shared<Board>();
        m_board->copyText(QStringLiteral("there before the start"));
        m_schedule = std::make_shared<Schedule>();
    }

    void cleanup()
    {
        m_watched.reset();
        PluginRegistry::instance().clear();
    }

    void eachNewCountIsOneReport()
    {
        watch();
        tick();
        QVERIFY2(changes().isEmpty(), "what was there at the start is no change");

        m_board->copyText(QStringLiteral("one"));
        m_clock->advanceMilliseconds(250);
        tick();
        QCOMPARE(changes().size(), 1);
        QCOMPARE(changes().at(0).origin, ClipboardOrigin::Foreign);
        QCOMPARE(changes().at(0).reportedAt, m_clock->now);
        tick();
        QCOMPARE(changes().size(), 1);

        // Two copies between two ticks: the first is already gone, one report.
        m_board->copyText(QStringLiteral("two"));
        m_board->copyText(QStringLiteral("three"));
        tick();
        QCOMPARE(changes().size(), 2);
        QVERIFY(changes().at(1).id != changes().at(0).id);
        QCOMPARE(read(changes().at(1))->plainText, QStringLiteral("three"));
    }

    void ownWriteIsKnownByItsCount()
    {
        watch();
        m_board->copyText(QStringLiteral("styled"));
        tick();
        QVERIFY(runTask(m_watched->clipboard->writePlainText(QStringLiteral("plain"), m_watched->latestId())));
        tick();
        QCOMPARE(changes().size(), 2);
        QCOMPARE(changes().at(1).origin, ClipboardOrigin::Ours);

        // A copy made after our write, before the next tick, is another program's.
        QVERIFY(runTask(m_watched->clipboard->writePlainText(QStringLiteral("plain again"), m_watched->latestId())));
        m_board->copyText(QStringLiteral("theirs"));
        tick();
        QCOMPARE(changes().size(), 3);
        QCOMPARE(changes().at(2).origin, ClipboardOrigin::Foreign);
    }

    void writeFailsWhenItDoesNotStay()
    {
        watch();
        m_board->afterWrite = [this] { m_board->copyText(QStringLiteral("overtaken")); };
        QVERIFY(!runTask(m_watched->clipboard->writePlainText(QStringLiteral("plain"), m_watched->latestId())));
        tick();
        QCOMPARE(changes().size(), 1);
        QCOMPARE(changes().at(0).origin, ClipboardOrigin::Foreign);

        m_board->refuseWrites = true;
        LogCapture log;
        QVERIFY(!runTask(m_watched->clipboard->writePlainText(QStringLiteral("plain"), m_watched->latestId())));
        QCOMPARE(log.count(QStringLiteral("the pasteboard refused the plain text")), 1);
    }

    // The other formats are read with the text, HTML first, the names of plain text left out;
    // put back, they are one item with the text again.
    void restoreWritesTheFormatsBack()
    {
        watch();
        const QByteArray own("\x00own\xff", 5);
        m_board->copy({{kPlain, QByteArray("  grüße ")}, {QStringLiteral("public.utf16-plain-text"), QByteArray("x")},
                       {QStringLiteral("com.example.own"), own}, {kHtml, QByteArray("<b>grüße</b>")}});
        tick();
        const std::optional<ClipboardSnapshot> snapshot = read(changes().constLast());
        QVERIFY(snapshot);
        const QList<ClipboardFormat> expected{{"public.html", "<b>grüße</b>", {}}, {"com.example.own", own, {}}};
        QCOMPARE(snapshot->formats, expected);

        QVERIFY(runTask(m_watched->clipboard->restore(*snapshot->plainText, snapshot->formats, m_watched->latestId())));
        const Contents restored{{kPlain, QByteArray("  grüße ")}, {kHtml, QByteArray("<b>grüße</b>")},
                                {QStringLiteral("com.example.own"), own}};
        QCOMPARE(m_board->items, restored);
        tick();
        QCOMPARE(changes().constLast().origin, ClipboardOrigin::Ours);
    }

    void readGivesWhatTheOwnerOffers_data()
    {
        QTest::addColumn<Contents>("contents");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<std::optional<qsizetype>>("htmlLength");
        QTest::addColumn<bool>("dataRead");
        QTest::addColumn<bool>("textOnly");
        const QByteArray html("<b>grüße</b>");
        const std::optional<QString> noText;
        const std::optional<qsizetype> noHtml;
        QTest::newRow("text") << Contents{{kPlain, "plain words"}} << std::optional(QStringLiteral("plain words")) << noHtml << true
                               << true;
        QTest::newRow("text and HTML") << Contents{{kHtml, html}, {kPlain, "grüße"}}
                                       << std::optional(QStringLiteral("grüße")) << std::optional<qsizetype>(12) << true << false;
        QTest::newRow("an empty text is text") << Contents{{kPlain, ""}} << std::optional(QString()) << noHtml << true << true;
        QTest::newRow("HTML alone") << Contents{{kHtml, html}} << noText << std::optional<qsizetype>(12) << true << false;
        QTest::newRow("an image") << Contents{{QStringLiteral("public.png"), "\x89PNG"}} << noText << noHtml << false << false;
        QTest::newRow("not UTF-8") << Contents{{kPlain, "caf\xE9"}} << noText << noHtml << true << false;
        // Read as the other backends read it: a leading byte-order mark is part of the text.
        QTest::newRow("byte-order mark") << Contents{{kPlain, "\xEF\xBB\xBFword"}}
                                         << std::optional(QStringLiteral("\uFEFFword")) << noHtml << true << true;
        // Text under its older names too, as AppKit offers it: still nothing but text.
        QTest::newRow("text under two names") << Contents{{kPlain, "word"}, {QStringLiteral("NSStringPboardType"), "word"}}
                                              << std::optional(QStringLiteral("word")) << noHtml << true << true;
        QTest::newRow("text and rich text") << Contents{{kPlain, "word"}, {QStringLiteral("public.rtf"), "{\\rtf1 word}"}}
                                            << std::optional(QStringLiteral("word")) << noHtml << true << false;
        for (const char *marker : {"org.nspasteboard.ConcealedType", "org.nspasteboard.TransientType",
                                   "org.nspasteboard.AutoGeneratedType"}) {
            QTest::newRow(marker) << Contents{{kPlain, "hunter2"}, {QString::fromLatin1(marker), ""}} << noText << noHtml
                                  << false << false;
        }
    }

    void readGivesWhatTheOwnerOffers()
    {
        QFETCH(Contents, contents);
        QFETCH(std::optional<QString>, text);
        QFETCH(std::optional<qsizetype>, htmlLength);
        QFETCH(bool, dataRead);
        QFETCH(bool, textOnly);
        watch();
        m_board->copy(contents);
        tick();
        QCOMPARE(changes().size(), 1);
        const std::optional<ClipboardSnapshot> snapshot = read(changes().at(0));
        QVERIFY(snapshot);
        QCOMPARE(snapshot->plainText, text);
        QCOMPARE(snapshot->htmlLength, htmlLength);
        QCOMPARE(m_board->dataReads > 0, dataRead);
        QCOMPARE(snapshot->textOnly, textOnly);
    }

    void contentBeyondTheCapIsNotTaken_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<std::optional<qsizetype>>("htmlLength");
        QTest::newRow("both within") << QByteArray("12345678") << QByteArray("<i>1</i>") << std::optional(QStringLiteral("12345678"))
                                     << std::optional<qsizetype>(8);
        QTest::newRow("text beyond") << QByteArray("123456789") << QByteArray("<i>1</i>") << std::optional<QString>()
                                     << std::optional<qsizetype>();
        QTest::newRow("HTML beyond") << QByteArray("1") << QByteArray("<i>12</i>") << std::optional(QStringLiteral("1"))
                                     << std::optional<qsizetype>();
    }

    void contentBeyondTheCapIsNotTaken()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, html);
        QFETCH(std::optional<QString>, text);
        QFETCH(std::optional<qsizetype>, htmlLength);
        MacClipboard::Limits limits;
        limits.sizeCap = 8;
        watch(limits);
        m_board->copy({{kPlain, plain}, {kHtml, html}});
        tick();
        const std::optional<ClipboardSnapshot> snapshot = read(changes().at(0));
        QVERIFY(snapshot);
        QCOMPARE(snapshot->plainText, text);
        QCOMPARE(snapshot->htmlLength, htmlLength);
    }

    void supersededReportsReadNothing()
    {
        watch();
        m_board->copyText(QStringLiteral("first"));
        tick();
        const ClipboardChange first = changes().at(0);

        // Changed again, not polled yet: that change will have its own report.
        m_board->copyText(QStringLiteral("second"));
        QVERIFY(!read(first));
        tick();
        QVERIFY(!read(first));
        const ClipboardChange second = changes().at(1);
        QCOMPARE(read(second)->plainText, QStringLiteral("second"));

        // Replaced while its data was being read.
        m_board->duringRead = [this] { m_board->copyText(QStringLiteral("third")); };
        QVERIFY(!read(second));
    }

    void pollingQuickensForTheSeriesThenRests()
    {
        watch();
        QVERIFY(m_schedule->running);
        QCOMPARE(m_schedule->interval, 500ms);
        QCOMPARE(m_schedule->tolerance, 100ms);

        m_board->copyText(QStringLiteral("one"));
        tick();
        QCOMPARE(m_schedule->interval, 100ms);
        QCOMPARE(m_schedule->tolerance, 20ms);
        m_clock->advanceMilliseconds(2900);
        tick();
        QCOMPARE(m_schedule->interval, 100ms);
        m_clock->advanceMilliseconds(100);
        tick();
        QCOMPARE(m_schedule->interval, 500ms);
        QCOMPARE(m_schedule->tolerance, 100ms);
    }

    void stoppedWatcherReportsNothing()
    {
        watch();
        runTask(m_watched->watcher->stop());
        QVERIFY(!m_schedule->running);
        // A tick already on its way when the timer stopped.
        m_board->copyText(QStringLiteral("after the stop"));
        m_schedule->tick();
        QVERIFY(changes().isEmpty());

        // Starting again begins from the count as it is then.
        runTask(m_watched->watcher->start());
        tick();
        QVERIFY(changes().isEmpty());
        m_board->copyText(QStringLiteral("watched again"));
        tick();
        QCOMPARE(changes().size(), 1);
    }

    void accessTheSystemLimitsIsExplained_data()
    {
        QTest::addColumn<PasteboardAccess>("access");
        QTest::addColumn<QString>("explanation"); // empty: nothing to explain
        QTest::newRow("allowed") << PasteboardAccess::allowed << QString();
        QTest::newRow("asks") << PasteboardAccess::asks << QStringLiteral("the system asks you before each read");
        QTest::newRow("denied") << PasteboardAccess::denied << QStringLiteral("the system refuses Fennory every read");
    }

    void accessTheSystemLimitsIsExplained()
    {
        QFETCH(PasteboardAccess, access);
        QFETCH(QString, explanation);
        m_board->access = access;
        LogCapture log;
        watch();
        QCOMPARE(log.lines().filter(QStringLiteral("watching the pasteboard's change count")).size(), 1);
        const QStringList logged = log.lines().filter(QStringLiteral("pasteboard access:"));
        const std::optional<QString> problem = m_watched->watcher->accessProblem();
        if (explanation.isEmpty()) {
            QCOMPARE(problem, std::nullopt);
            QVERIFY(logged.isEmpty());
            return;
        }
        QVERIFY(problem && problem->startsWith(explanation));
        QVERIFY(problem->contains(QStringLiteral("paste from other apps (System Settings, Privacy & Security)")));
        QCOMPARE(logged.size(), 1);
        QVERIFY(logged.at(0).contains(*problem));
        // Watching goes on: the user may allow it at any time.
        QVERIFY(m_schedule->running);
    }
};

QTEST_GUILESS_MAIN(TestMacClipboard)
#include "tst_mac_clipboard.moc"
