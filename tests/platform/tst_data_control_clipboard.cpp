// SPDX-License-Identifier: MIT
// The Wayland data-control backend under a real headless sway, against other programs owning
// the clipboard: the project's data-control-owner (HTML and text with different content, large
// payloads, an owner that never writes) and wl-clipboard's wl-paste.
#include "clipboard_backend.h"
#include "core/spawn.h"
#include "data_control_clipboard.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/watched_clipboard.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace fennory;
using namespace std::chrono_literals;

static std::unique_ptr<Watched> watch(DataControlClipboard::Limits limits = {})
{
    std::shared_ptr<DataControlClipboard> backend = DataControlClipboard::connect(limits);
    return backend ? std::make_unique<Watched>(backend) : nullptr;
}

// The text data-control-owner serves for --fill.
static QByteArray filled(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = i % 64 == 63 ? '\n' : char('a' + i % 26);
    return bytes;
}

// Other programs on the Wayland clipboard. The event loop keeps turning while they start and
// run, so that this process can serve what it owns.
class OtherPrograms
{
public:
    ~OtherPrograms()
    {
        for (auto &process : m_processes) {
            process->terminate();
            process->waitForFinished(2000);
        }
    }

    QString file(const QByteArray &content)
    {
        const QString path = m_folder.filePath(QString::number(++m_files));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
            return {};
        return path;
    }

    // Starts data-control-owner and waits until it holds the selection.
    bool own(const QStringList &arguments) { return ready(startOwner(arguments)); }

    // Starts data-control-owner without waiting for it.
    QProcess *startOwner(const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(DATA_CONTROL_OWNER), arguments);
        m_processes.push_back(std::move(process));
        return m_processes.back().get();
    }

    // Waits until `owner` says it held the selection (it may have lost it since).
    static bool ready(QProcess *owner)
    {
        return QTest::qWaitFor([&] { return owner->canReadLine() || owner->state() == QProcess::NotRunning; }, 10000)
            && owner->readLine().trimmed() == "ready";
    }

    // What a command prints, run while the loop turns; null when it failed.
    static QByteArray output(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return {};
        QByteArray out = process.readAllStandardOutput();
        return out.isNull() ? QByteArray("") : out;
    }

private:
    QTemporaryDir m_folder;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    int m_files = 0;
};

// A read left running while the test goes on; a coroutine lambda's captures would not outlive it.
static QCoro::Task<> readInto(RichClipboard &clipboard, ClipboardChange change,
                              std::optional<ClipboardSnapshot> &result, bool &done)
{
    result = co_await clipboard.read(change);
    done = true;
}

static bool runCompositor(const char *action)
{
    const QString script = qEnvironmentVariable("FENNORY_COMPOSITOR_SCRIPT");
    const QString dir = qEnvironmentVariable("FENNORY_COMPOSITOR_DIR");
    return !dir.isEmpty() && QProcess::execute(script, {QString::fromLatin1(action), dir}) == 0;
}

class TestDataControlClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"), "run under with-session wayland");
    }

    void readsTextAndHtmlOfOneCopy()
    {
        auto watched = watch();
        QVERIFY(watched);
        OtherPrograms others;
        const QByteArray html = "<p><b>Hello</b> from a <i>browser</i> \xe2\x9c\x93</p>";
        QVERIFY(others.own({"--text", others.file("  Hello from a browser \xe2\x9c\x93\n"), "--html", others.file(html)}));
        const auto change = watched->nextChange();
        QVERIFY(change);
        QCOMPARE(change->origin, ClipboardOrigin::Foreign);
        const auto snapshot = watched->read(*change);
        QVERIFY(snapshot);
        QCOMPARE(snapshot->plainText, QStringLiteral("  Hello from a browser \u2713\n"));
        QCOMPARE(snapshot->htmlLength, QString::fromUtf8(html).size());
        QVERIFY(!snapshot->textOnly);
    }

    void readsSixteenMebibytesIntact_data()
    {
        QTest::addColumn<QStringList>("ownerOptions");
        QTest::newRow("owner writes blocking") << QStringList{};
        // Many programs write to the descriptor as they get it: the reader must hand out a
        // blocking one, or their write ends at the first full pipe and the copy is cut short.
        QTest::newRow("owner writes as handed") << QStringList{"--as-handed"};
    }

    void readsSixteenMebibytesIntact()
    {
        QFETCH(QStringList, ownerOptions);
        auto watched = watch();
        QVERIFY(watched);
        OtherPrograms others;
        constexpr qsizetype size = qsizetype(16) << 20;
        QVERIFY(others.own(QStringList{"--fill", QString::number(size)} + ownerOptions));
        const auto change = watched->nextChange();
        QVERIFY(change);
        const auto snapshot = watched->read(*change);
        QVERIFY(snapshot && snapshot->plainText);
        QCOMPARE(snapshot->plainText->size(), size);
        QVERIFY(snapshot->plainText->toLatin1() == filled(size));
    }

    // A double copy of a large text: the second copy comes while the first is still being read,
    // and both are read in full, each a copy of its own.
    void largeDoubleCopyIsReadTwice()
    {
        auto watched = watch();
        QVERIFY(watched);
        OtherPrograms others;
        constexpr qsizetype size = qsizetype(16) << 20;
        const QStringList copy{"--fill", QString::number(size), "--html", others.file("<b>large</b>")};
        QVERIFY(others.own(copy));
        const auto first = watched->nextChange();
        QVERIFY(first);
        bool firstDone = false;
        std::optional<ClipboardSnapshot> firstResult;
        spawn(readInto(*watched->clipboard, *first, firstResult, firstDone), "first read");

        // Waiting on the process alone leaves the loop still: the first read has taken no more
        // than a pipe's worth when the second copy is made.
        QProcess *again = others.startOwner(copy);
        QVERIFY(again->waitForReadyRead(10000));
        QCOMPARE(again->readLine().trimmed(), QByteArray("ready"));
        const auto second = watched->nextChange();
        QVERIFY(second);
        const auto secondResult = watched->read(*second);
        QVERIFY(QTest::qWaitFor([&] { return firstDone; }, 30000));

        const QByteArray expected = filled(size);
        for (const auto &result : {firstResult, secondResult}) {
            QVERIFY(result && result->plainText);
            QCOMPARE(result->plainText->size(), size);
            QVERIFY(result->plainText->toLatin1() == expected);
        }
        QCOMPARE(secondResult->htmlLength, qsizetype(12));
    }

    // An owner that accepts the request and never writes holds neither the loop nor the next copy.
    void ownerThatNeverWritesHoldsNothingUp()
    {
        auto watched = watch();
        QVERIFY(watched);
        OtherPrograms others;
        QVERIFY(others.own({"--text", others.file("never sent"), "--hang"}));
        const auto hanging = watched->nextChange();
        QVERIFY(hanging);

        bool hangingDone = false;
        std::optional<ClipboardSnapshot> hangingResult;
        spawn(readInto(*watched->clipboard, *hanging, hangingResult, hangingDone), "hanging read");
        int turns = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
        ticker.start(10);
        QVERIFY(QTest::qWaitFor([&] { return turns >= 5; }, 5000));
        QVERIFY(!hangingDone);

        // Another kind of copy: the older one's read is pointless now.
        QVERIFY(others.own({"--text", others.file("the next copy"), "--html", others.file("<i>next</i>")}));
        const auto next = watched->nextChange();
        QVERIFY(next);
        const auto snapshot = watched->read(*next);
        QVERIFY(snapshot);
        QCOMPARE(snapshot->plainText, QStringLiteral("the next copy"));
        // The read of the older ownership was given up, not answered with the newer content.
        QVERIFY(QTest::qWaitFor([&] { return hangingDone; }, 5000));
        QVERIFY(!hangingResult);
    }

    // Another program copies with ten thousand types while the loop is busy: the compositor sends
    // them all at once, far more than a socket holds, and they wait for the loop without costing
    // the connection. Of the types, the first thousand are kept and the text, offered after all
    // of them, is read.
    void manyTypesWhileTheLoopIsBusy()
    {
        LogCapture log;
        auto watched = watch();
        QVERIFY(watched);
        OtherPrograms others;
        QProcess *owner = others.startOwner({"--extra-types", "10000", "--text", others.file("among many types")});
        // Waiting on the process alone leaves the loop still until the compositor has sent every
        // device the copy's types: the owner is ready only once it has.
        // On a loaded machine with two cores the owner may need many tries (it reconnects when the
        // compositor gives up on it).
        QVERIFY(owner->waitForReadyRead(60000));
        QCOMPARE(owner->readLine().trimmed(), QByteArray("ready"));
        // On a busy machine the owner may have had to take the clipboard again on a new
        // connection: the latest report is its copy.
        std::optional<ClipboardSnapshot> snapshot;
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (!watched->listener.changes.isEmpty())
                    snapshot = watched->read(watched->listener.changes.constLast());
                return snapshot && snapshot->plainText;
            },
            30000));
        QCOMPARE(snapshot->plainText, QStringLiteral("among many types"));
        QVERIFY(!snapshot->textOnly);
        QVERIFY(log.count("the copy offers 10003 types; kept the first 1000 and the ones read, dropped the other 9000") >= 1);
        // A loaded machine may still lose the connection in the burst: then it is made again.
        QCOMPARE(log.count("lost the Wayland compositor; the clipboard is followed again once it is back"),
                 log.count("reconnected to the Wayland compositor"));
    }

    void ownerThatNeverWritesRunsOutOfTime()
    {
        DataControlClipboard::Limits limits;
        limits.readDeadline = 300ms;
        auto watched = watch(limits);
        QVERIFY(watched);
        OtherPrograms others;
        QVERIFY(others.own({"--text", others.file("never sent"), "--hang"}));
        const auto change = watched->nextChange();
        QVERIFY(change);
        LogCapture log;
        const auto snapshot = watched->read(*change);
        QVERIFY(snapshot);
        QVERIFY(!snapshot->plainText);
        QCOMPARE(log.count("the clipboard's owner did not answer within 300 ms"), 1);
    }

    void ourWriteOffersOnlyTextAndIsServedExactly()
    {
        auto watched = watch();
        QVERIFY(watched);
        OtherPrograms others;
        QVERIFY(others.own({"--text", others.file("rich"), "--html", others.file("<b>rich</b>")}));
        QVERIFY(watched->nextChange());

        const QString text = QStringLiteral("cleaned \u2713 text\nwith two lines");
        QVERIFY(runTask(watched->clipboard->writePlainText(text, watched->latestId())));
        const auto echo = watched->nextChange();
        QVERIFY(echo);
        QCOMPARE(echo->origin, ClipboardOrigin::Ours);
        const auto ours = watched->read(*echo);
        QVERIFY(ours);
        QCOMPARE(ours->plainText, text);

        QStringList types = QString::fromUtf8(OtherPrograms::output("wl-paste", {"--list-types"})).split('\n', Qt::SkipEmptyParts);
        types.sort();
        QCOMPARE(types, QStringList({"UTF8_STRING", "text/plain", "text/plain;charset=utf-8"}));
        for (const char *type : {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING"})
            QCOMPARE(OtherPrograms::output("wl-paste", {"--no-newline", "--type", type}), text.toUtf8());

        // Another program's copy after ours is foreign again, and readable.
        QVERIFY(others.own({"--text", others.file("after ours")}));
        const auto foreign = watched->nextChange();
        QVERIFY(foreign);
        QCOMPARE(foreign->origin, ClipboardOrigin::Foreign);
        const auto after = watched->read(*foreign);
        QVERIFY(after);
        QCOMPARE(after->plainText, QStringLiteral("after ours"));
        // Text and nothing else: writing it back would change nothing.
        QVERIFY(after->textOnly);
    }

    // A copy read with its formats, put back, serves them again byte for byte beside its text.
    void restoreServesWhatWasRead()
    {
        auto watched = watch();
        QVERIFY(watched);
        OtherPrograms others;
        const QByteArray text = "  Hello \xe2\x9c\x93\n";
        const QByteArray html = "<b>Hello</b> \xe2\x9c\x93";
        const QByteArray own = QByteArray("\x00\x01" "binary\xff", 10).repeated(1 << 17);
        QVERIFY(others.own({"--text", others.file(text), "--html", others.file(html), "--type", "application/x-fennory-test",
                            others.file(own)}));
        const auto change = watched->nextChange();
        QVERIFY(change);
        const auto snapshot = watched->read(*change);
        QVERIFY(snapshot);
        QList<QByteArray> types;
        for (const ClipboardFormat &format : snapshot->formats)
            types.append(format.type);
        QCOMPARE(types, (QList<QByteArray>{"text/html", "application/x-fennory-test"}));

        QVERIFY(runTask(watched->clipboard->restore(*snapshot->plainText, snapshot->formats, watched->latestId())));
        const auto echo = watched->nextChange();
        QVERIFY(echo);
        QCOMPARE(echo->origin, ClipboardOrigin::Ours);
        QStringList offered = QString::fromUtf8(OtherPrograms::output("wl-paste", {"--list-types"})).split('\n', Qt::SkipEmptyParts);
        offered.sort();
        QCOMPARE(offered, QStringList({"UTF8_STRING", "application/x-fennory-test", "text/html", "text/plain",
                                       "text/plain;charset=utf-8"}));
        QCOMPARE(OtherPrograms::output("wl-paste", {"--no-newline", "--type", "text/plain;charset=utf-8"}), text);
        QCOMPARE(OtherPrograms::output("wl-paste", {"--no-newline", "--type", "text/html"}), html);
        QCOMPARE(OtherPrograms::output("wl-paste", {"--no-newline", "--type", "application/x-fennory-test"}), own);
    }

    // Another program copies while our write is on its way: whichever the compositor took last,
    // the last report names its origin and reads what the clipboard really holds.
    void foreignCopyRacingOurWrite()
    {
        auto watched = watch();
        QVERIFY(watched);
        OtherPrograms others;
        QProcess *owner = others.startOwner({"--text", others.file("theirs")});
        QVERIFY(runTask(watched->clipboard->writePlainText(QStringLiteral("ours"), watched->latestId())) || owner->state() != QProcess::NotRunning);
        QVERIFY(OtherPrograms::ready(owner));
        QTest::qWait(300); // every report of the race has arrived
        QVERIFY(!watched->listener.changes.isEmpty());
        const ClipboardChange last = watched->listener.changes.constLast();
        const auto snapshot = watched->read(last);
        QVERIFY(snapshot && snapshot->plainText);
        const QByteArray held = OtherPrograms::output("wl-paste", {"--no-newline", "--type", "text/plain"});
        QCOMPARE(snapshot->plainText->toUtf8(), held);
        QCOMPARE(last.origin, held == "ours" ? ClipboardOrigin::Ours : ClipboardOrigin::Foreign);
    }

    // Another program's copy that the compositor took after our decision to write, whose
    // selection still waits in our socket, wins: the write looks at what the compositor sent
    // before it goes out, and is given up. One report, theirs, of their text.
    void copyTakenJustBeforeOursWins()
    {
        auto watched = watch();
        QVERIFY(watched);
        OtherPrograms others;
        QVERIFY(others.own({"--text", others.file("before")}));
        QVERIFY(watched->nextChange());
        const qsizetype before = watched->listener.changes.size();

        // Waiting on the process alone leaves our connection unread: the compositor has taken
        // their copy, and its selection waits in our socket when our write is about to go out.
        QProcess *owner = others.startOwner({"--text", others.file("theirs")});
        QVERIFY(owner->waitForReadyRead(10000));
        QCOMPARE(owner->readLine().trimmed(), QByteArray("ready"));
        LogCapture log;
        QVERIFY(!runTask(watched->clipboard->writePlainText(QStringLiteral("ours"), watched->latestId())));
        QCOMPARE(log.count(QStringLiteral("the clipboard changed before our text could replace it; not writing it")), 1);
        // wl-paste's own session comes after the compositor sent us every selection of the race,
        // and the loop turns while it runs: every report has been made by its end.
        QCOMPARE(OtherPrograms::output("wl-paste", {"--no-newline", "--type", "text/plain"}), QByteArray("theirs"));
        QCOMPARE(watched->listener.changes.size(), before + 1);
        const ClipboardChange last = watched->listener.changes.constLast();
        QCOMPARE(last.origin, ClipboardOrigin::Foreign);
        QCOMPARE(watched->read(last)->plainText, QStringLiteral("theirs"));
    }

    // The backend destroyed while a read of a program that never answers waits: the read ends
    // as superseded at once, and nothing of the backend is touched after it went.
    void destroyedWhileAReadWaits()
    {
        DataControlClipboard::Limits limits;
        limits.readDeadline = std::chrono::milliseconds(300);
        auto watched = watch(limits);
        QVERIFY(watched);
        OtherPrograms others;
        QVERIFY(others.own({"--text", others.file("never sent"), "--hang"}));
        const auto change = watched->nextChange();
        QVERIFY(change);
        std::optional<ClipboardSnapshot> result;
        bool done = false;
        QCoro::Task<> reading = readInto(*watched->clipboard, *change, result, done);
        QTest::qWait(50);
        QVERIFY2(!done, "the hung owner's read ended before the backend went");
        watched.reset();
        QTRY_VERIFY(done);
        QVERIFY2(!result, "a read given up by the backend's end read as content");
        QTest::qWait(600);
    }

    void primarySelectionIsIgnored()
    {
        auto watched = watch();
        QVERIFY(watched);
        OtherPrograms others;
        QVERIFY(others.own({"--text", others.file("selected with the mouse"), "--primary"}));
        QVERIFY(others.own({"--text", others.file("copied")}));
        const auto change = watched->nextChange();
        QVERIFY(change);
        QCOMPARE(watched->read(*change)->plainText, QStringLiteral("copied"));
        QTest::qWait(200);
        QCOMPARE(watched->listener.changes.size(), 1);
    }

    void contentLeftAlone_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("image only") << QStringList{"--type", "image/png", "PNG"} << QString();
        QTest::newRow("secret") << QStringList{"--text", "TEXT", "--secret"}
                                << QStringLiteral("clipboard content is marked secret; leaving it alone");
        QTest::newRow("oversized") << QStringList{"--fill", "70000"}
                                   << QStringLiteral("clipboard text is larger than 65536 bytes; not reading it");
        QTest::newRow("not UTF-8, cut off") << QStringList{"--text", "LATIN1"}
                                           << QStringLiteral("clipboard text is not valid UTF-8; leaving it alone");
        QTest::newRow("not UTF-8, inside") << QStringList{"--text", "BROKEN"}
                                   << QStringLiteral("clipboard text is not valid UTF-8; leaving it alone");
    }

    void contentLeftAlone()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, logLine);
        DataControlClipboard::Limits limits;
        limits.sizeCap = 65536;
        auto watched = watch(limits);
        QVERIFY(watched);
        OtherPrograms others;
        const QHash<QString, QByteArray> files{
            {"PNG", QByteArray("\x89PNG\r\n\x1a\n", 8)}, {"TEXT", "hunter2"}, {"LATIN1", "caf\xe9"}, {"BROKEN", "caf\xe9 au lait"}};
        for (QString &argument : arguments) {
            if (files.contains(argument))
                argument = others.file(files.value(argument));
        }
        QVERIFY(others.own(arguments));
        const auto change = watched->nextChange();
        QVERIFY(change);
        LogCapture log;
        const auto snapshot = watched->read(*change);
        QVERIFY(snapshot);
        QVERIFY(!snapshot->plainText);
        if (!logLine.isEmpty())
            QCOMPARE(log.count(logLine), 1);
    }

    void routeIsDataControlWhereOffered()
    {
        LogCapture log;
        const ClipboardBackend backend = createClipboardBackend();
        QVERIFY(dynamic_cast<DataControlClipboard *>(backend.watcher.get()));
        QCOMPARE(log.count("clipboard route: Wayland data-control, which the compositor offers"), 1);
    }

    void routeSaysSoWhereNothingIsOffered()
    {
        const QByteArray display = qgetenv("WAYLAND_DISPLAY");
        qputenv("WAYLAND_DISPLAY", "/nonexistent/wayland-9");
        LogCapture log;
        const ClipboardBackend backend = createClipboardBackend();
        qputenv("WAYLAND_DISPLAY", display);
        QVERIFY(!dynamic_cast<DataControlClipboard *>(backend.watcher.get()));
        QCOMPARE(log.count("clipboard route: Qt, since the Wayland compositor offers no data-control and no X11 "
                           "display is reachable: this desktop gives background programs no clipboard access"),
                 1);
    }

    // The last two replace the session's compositor.
    void survivesTheCompositorRestarting()
    {
        LogCapture log;
        auto watched = watch();
        QVERIFY(watched);
        QVERIFY(runCompositor("stop"));
        const QString lost = QStringLiteral("lost the Wayland compositor; the clipboard is followed again once it is back");
        QVERIFY(QTest::qWaitFor([&] { return log.count(lost) == 1; }, 5000));
        QVERIFY(!runTask(watched->clipboard->writePlainText(QStringLiteral("nowhere to go"), watched->latestId())));
        QTest::qWait(600); // a few reconnection attempts, which must not repeat the message
        QVERIFY(runCompositor("start"));
        QVERIFY(QTest::qWaitFor([&] { return log.count("reconnected to the Wayland compositor") == 1; }, 15000));
        QCOMPARE(log.count(lost), 1);

        OtherPrograms others;
        QVERIFY(others.own({"--text", others.file("after the restart")}));
        const auto change = watched->nextChange();
        QVERIFY(change);
        QCOMPARE(watched->read(*change)->plainText, QStringLiteral("after the restart"));
        QVERIFY(runTask(watched->clipboard->writePlainText(QStringLiteral("ours again"), watched->latestId())));
        QCOMPARE(OtherPrograms::output("wl-paste", {"--no-newline", "--type", "text/plain"}), QByteArray("ours again"));
    }

    // A write still waiting for the compositor's answer when the compositor goes: the writes after
    // the reconnection work, and nothing of the old connection is touched by them.
    void writeUnansweredWhenTheCompositorGoes()
    {
        LogCapture log;
        auto watched = watch();
        QVERIFY(watched);
        QVERIFY(runCompositor("stop"));
        // No turn of the loop since the stop: the connection does not know yet, and the write
        // goes out and waits for an answer that never comes.
        QVERIFY(!runTask(watched->clipboard->writePlainText(QStringLiteral("caught by the stop"), watched->latestId())));
        QVERIFY(runCompositor("start"));
        QVERIFY(QTest::qWaitFor([&] { return log.count("reconnected to the Wayland compositor") == 1; }, 15000));

        // A write replaces a copy reported on the new connection.
        OtherPrograms others;
        QVERIFY(others.own({"--text", others.file("after the restart")}));
        QVERIFY(watched->nextChange());
        QVERIFY(runTask(watched->clipboard->writePlainText(QStringLiteral("after the reconnection"), watched->latestId())));
        QCOMPARE(OtherPrograms::output("wl-paste", {"--no-newline", "--type", "text/plain"}),
                 QByteArray("after the reconnection"));
        QVERIFY(runTask(watched->clipboard->writePlainText(QStringLiteral("and once more"), watched->latestId())));
        QCOMPARE(OtherPrograms::output("wl-paste", {"--no-newline", "--type", "text/plain"}), QByteArray("and once more"));
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestDataControlClipboard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_data_control_clipboard.moc"
