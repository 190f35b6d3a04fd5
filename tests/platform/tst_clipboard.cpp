// SPDX-License-Identifier: MIT
// The clipboard backends on a real X server, against other programs owning the clipboard: our
// own X11 backend, and Qt's clipboard where it serves as the fallback.
#include "qt_clipboard.h"
#include "support/external_clipboard.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/watched_clipboard.h"
#include "xcb_clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <xcb/xcb.h>

#include <unistd.h>

using namespace fennory;
using namespace std::chrono_literals;

static std::unique_ptr<Watched> watchX11(XcbClipboard::Limits limits = {})
{
    std::shared_ptr<XcbClipboard> x11 = XcbClipboard::connect(limits);
    if (!x11)
        return nullptr;
    return std::make_unique<Watched>(x11);
}

static std::unique_ptr<Watched> watch(const QString &backend)
{
    if (backend == QLatin1String("qt")) {
        auto qt = std::make_shared<QtClipboard>();
        return std::make_unique<Watched>(qt);
    }
    return watchX11();
}

static QByteArray png()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}


// Waits, without turning the event loop, until clipboard-owner's log says it took the clipboard
// `times` times: this process is busy meanwhile, and its reports pile up unhandled.
static bool ownedTimes(const QString &logPath, int times)
{
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QFile log(logPath);
        if (log.open(QIODevice::ReadOnly) && log.readAll().count(" owned\n") >= times)
            return true;
        QThread::msleep(5);
    }
    return false;
}

static qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}


class TestClipboard : public QObject
{
    Q_OBJECT

    // Takes the clipboard and waits until its report is the latest: changes left over from an
    // earlier case (its owner quitting) have been reported by then.
    static bool settle(Watched &watched, ExternalClipboard &external)
    {
        // A text of its own each time: the same text copied again within 20 ms counts as one copy.
        static int settles = 0;
        const QString text = QStringLiteral("settled %1").arg(++settles);
        if (!external.own(text))
            return false;
        return QTest::qWaitFor(
            [&] {
                if (watched.listener.changes.isEmpty())
                    return false;
                const auto latest = runTask(watched.clipboard->read(watched.listener.changes.constLast()));
                if (!latest || latest->plainText != text)
                    return false;
                watched.reported = watched.listener.changes.size();
                return true;
            },
            10000);
    }

private Q_SLOTS:
    void readsWhatTheOwnerOffers_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<std::optional<qsizetype>>("htmlLength");

        const QString rich = QStringLiteral("  Hello wörld \n");
        const qsizetype richHtml = QStringLiteral("<b>Hello</b> wörld").size();
        for (const char *backendName : {"xcb", "qt"}) {
            const QString backend = QString::fromLatin1(backendName);
            const auto row = [&](const char *kind) -> QTestData & { return QTest::addRow("%s %s", backendName, kind); };
            row("rich") << backend << "rich" << std::optional(rich) << std::optional(richHtml);
            row("plain") << backend << "plain" << std::optional(QStringLiteral("just text"))
                         << std::optional<qsizetype>();
            row("image") << backend << "image" << std::optional<QString>() << std::optional<qsizetype>();
            row("secret") << backend << "secret" << std::optional<QString>() << std::optional<qsizetype>();
            row("UTF-8 text/plain that is not") << backend << "invalid utf-8 mime" << std::optional<QString>()
                                                << std::optional<qsizetype>();
        }
        QTest::newRow("xcb Latin-1 STRING only") << QStringLiteral("xcb") << "latin1" << std::optional(QStringLiteral("café"))
                                                 << std::optional<qsizetype>();
        QTest::newRow("xcb UTF-8 that is not") << QStringLiteral("xcb") << "invalid utf-8" << std::optional<QString>()
                                               << std::optional<qsizetype>();
        QTest::newRow("xcb UTF-8 cut off at the end") << QStringLiteral("xcb") << "cut-off utf-8" << std::optional<QString>()
                                                      << std::optional<qsizetype>();
        QTest::newRow("xcb 20,000 targets") << QStringLiteral("xcb") << "many targets" << std::optional(rich)
                                            << std::optional(richHtml);
        QTest::newRow("xcb answers 200 ms late") << QStringLiteral("xcb") << "slow" << std::optional(rich)
                                                 << std::optional(richHtml);
    }

    void readsWhatTheOwnerOffers()
    {
        QFETCH(QString, backend);
        QFETCH(QString, kind);
        QFETCH(std::optional<QString>, text);
        QFETCH(std::optional<qsizetype>, htmlLength);
        std::unique_ptr<Watched> watched = watch(backend);
        QVERIFY(watched);
        ExternalClipboard external;
        QVERIFY(settle(*watched, external));
        const QString richText = QStringLiteral("  Hello wörld \n");
        const QString richHtml = QStringLiteral("<b>Hello</b> wörld");
        if (kind == QLatin1String("rich"))
            QVERIFY(external.own(richText, richHtml));
        else if (kind == QLatin1String("plain"))
            QVERIFY(external.own(QStringLiteral("just text")));
        else if (kind == QLatin1String("image"))
            QVERIFY(external.ownImage(png()));
        else if (kind == QLatin1String("secret"))
            QVERIFY(external.own(QStringLiteral("hunter2"), QString(), {QStringLiteral("--secret")}));
        else if (kind == QLatin1String("latin1"))
            QVERIFY(external.own(QString(), QString(),
                                 {QStringLiteral("--target"), QStringLiteral("STRING"),
                                  external.writeFile(QStringLiteral("latin1"), QByteArray("caf\xe9"))}));
        else if (kind == QLatin1String("invalid utf-8"))
            QVERIFY(external.own(QString(), QString(),
                                 {QStringLiteral("--target"), QStringLiteral("UTF8_STRING"),
                                  external.writeFile(QStringLiteral("invalid"), QByteArray("ab\xff\xfe"))}));
        else if (kind == QLatin1String("invalid utf-8 mime"))
            QVERIFY(external.own(QString(), QString(),
                                 {QStringLiteral("--target"), QStringLiteral("text/plain;charset=utf-8"),
                                  external.writeFile(QStringLiteral("invalid"), QByteArray("ab\xff\xfe"))}));
        else if (kind == QLatin1String("cut-off utf-8"))
            QVERIFY(external.own(QString(), QString(),
                                 {QStringLiteral("--target"), QStringLiteral("UTF8_STRING"),
                                  external.writeFile(QStringLiteral("cut"), QByteArray("caf\xc3"))}));
        else if (kind == QLatin1String("many targets"))
            QVERIFY(external.own(richText, richHtml, {QStringLiteral("--extra-targets"), QStringLiteral("20000")}));
        else if (kind == QLatin1String("slow"))
            QVERIFY(external.own(richText, richHtml, {QStringLiteral("--delay-ms"), QStringLiteral("200")}));

        const std::optional<ClipboardChange> change = watched->nextChange();
        QVERIFY(change);
        // The image case's xclip may still be settling in: read what the last report is about.
        QTest::qWait(kind == QLatin1String("image") ? 300 : 0);
        const ClipboardChange latest = watched->listener.changes.constLast();
        const std::optional<ClipboardSnapshot> snapshot = watched->read(latest);
        QVERIFY(snapshot);
        QCOMPARE(snapshot->plainText, text);
        QCOMPARE(snapshot->htmlLength, htmlLength);
        QCOMPARE(latest.origin, backend == QLatin1String("qt") ? ClipboardOrigin::Unknown : ClipboardOrigin::Foreign);
    }

    // A large copy comes in pieces (INCR); what arrives is what was copied, byte for byte.
    void largeTextArrivesIntact()
    {
        std::unique_ptr<Watched> watched = watchX11();
        QVERIFY(watched);
        // 16 MiB of UTF-8 in numbered lines, some characters two bytes long.
        QByteArray utf8;
        for (int line = 0; utf8.size() < (16 << 20); ++line)
            utf8 += QStringLiteral("line %1 — ünïcödé\n").arg(line).toUtf8();
        const QString text = QString::fromUtf8(utf8);
        ExternalClipboard external;
        QVERIFY(external.own(text, QStringLiteral("<p>") + text + QStringLiteral("</p>"),
                             {QStringLiteral("--incr-above"), QStringLiteral("65536")}));
        const std::optional<ClipboardChange> change = watched->nextChange();
        QVERIFY(change);
        const std::optional<ClipboardSnapshot> snapshot = watched->read(*change);
        QVERIFY(snapshot && snapshot->plainText);
        QCOMPARE(snapshot->plainText->size(), text.size());
        QCOMPARE(QCryptographicHash::hash(snapshot->plainText->toUtf8(), QCryptographicHash::Sha256),
                 QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256));
        QCOMPARE(snapshot->htmlLength, std::optional<qsizetype>(text.size() + 7));
    }

    void sizeCap_data()
    {
        QTest::addColumn<qsizetype>("cap");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("textRead");
        QTest::addColumn<bool>("htmlCounted");
        QTest::newRow("300 MiB text, 256 MiB cap") << (qsizetype(256) << 20) << QStringList{QStringLiteral("--fill"), QStringLiteral("314572800")}
                                                   << false << false;
        QTest::newRow("text over the cap in one piece")
            << qsizetype(64 << 10) << QStringList{QStringLiteral("--fill"), QStringLiteral("100000")} << false << false;
        QTest::newRow("text over the cap by INCR")
            << qsizetype(64 << 10)
            << QStringList{QStringLiteral("--fill"), QStringLiteral("100000"), QStringLiteral("--incr-above"), QStringLiteral("1000")}
            << false << false;
        QTest::newRow("HTML over the cap: the text still counts")
            << qsizetype(64 << 10) << QStringList{QStringLiteral("--fill"), QStringLiteral("1000")} << true << false;
    }

    void sizeCap()
    {
        QFETCH(qsizetype, cap);
        QFETCH(QStringList, options);
        QFETCH(bool, textRead);
        QFETCH(bool, htmlCounted);
        XcbClipboard::Limits limits;
        limits.sizeCap = cap;
        std::unique_ptr<Watched> watched = watchX11(limits);
        QVERIFY(watched);
        ExternalClipboard external;
        LogCapture log;
        QVERIFY(external.own(QString(), QString(QChar('x')).repeated(100000), options));
        const std::optional<ClipboardChange> change = watched->nextChange();
        QVERIFY(change);
        const std::optional<ClipboardSnapshot> snapshot = watched->read(*change, 60000);
        QVERIFY(snapshot);
        QCOMPARE(bool(snapshot->plainText), textRead);
        QCOMPARE(bool(snapshot->htmlLength), htmlCounted);
        if (!textRead)
            QCOMPARE(log.lines().filter(QStringLiteral("bytes; not reading it")).size(), 1);
    }

    // A hung owner: while its read waits (here up to a minute), the event loop turns and the
    // next owner is reported and read; the hung read ends then, not at its deadline.
    void hungOwnerHoldsNothingUp()
    {
        XcbClipboard::Limits limits;
        limits.readDeadline = 60s;
        std::unique_ptr<Watched> watched = watchX11(limits);
        QVERIFY(watched);
        ExternalClipboard external;
        QVERIFY(external.own(QStringLiteral("frozen"), QStringLiteral("<b>frozen</b>"), {QStringLiteral("--hang")}));
        const std::optional<ClipboardChange> hung = watched->nextChange();
        QVERIFY(hung);

        QList<QString> order;
        std::optional<std::optional<ClipboardSnapshot>> hungResult;
        QCoro::connect(watched->clipboard->read(*hung), this, [&](std::optional<ClipboardSnapshot> result) {
            hungResult = result;
            order.append(QStringLiteral("hung read ended"));
        });
        QTimer::singleShot(0, this, [&] { order.append(QStringLiteral("event loop turned")); });

        QVERIFY(external.own(QStringLiteral("thawed")));
        const std::optional<ClipboardChange> next = watched->nextChange();
        QVERIFY(next);
        const std::optional<ClipboardSnapshot> thawed = watched->read(*next);
        order.append(QStringLiteral("next owner read"));
        QVERIFY(thawed);
        QCOMPARE(thawed->plainText, QStringLiteral("thawed"));
        QTRY_VERIFY(hungResult.has_value());
        QVERIFY2(!hungResult->has_value(), "the hung owner's read should have been given up");
        QCOMPARE(order.first(), QStringLiteral("event loop turned"));
        QVERIFY(order.indexOf(QStringLiteral("hung read ended")) < order.indexOf(QStringLiteral("next owner read")));
    }

    void ownerThatRunsOutOfTime_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("never answers") << QStringList{QStringLiteral("--hang")};
        QTest::newRow("answers TARGETS only") << QStringList{QStringLiteral("--hang-data")};
        QTest::newRow("drips its INCR transfer")
            << QStringList{QStringLiteral("--incr-above"), QStringLiteral("10"), QStringLiteral("--drip-ms"), QStringLiteral("300")};
    }

    // The read ends at its deadline without text, whatever the owner is stuck in, and the loop
    // kept turning meanwhile.
    void ownerThatRunsOutOfTime()
    {
        QFETCH(QStringList, options);
        XcbClipboard::Limits limits;
        limits.readDeadline = 1500ms;
        std::unique_ptr<Watched> watched = watchX11(limits);
        QVERIFY(watched);
        ExternalClipboard external;
        LogCapture log;
        QVERIFY(external.own(QStringLiteral("a text that takes its time"), QString(), options));
        const std::optional<ClipboardChange> change = watched->nextChange();
        QVERIFY(change);
        int turns = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++turns; });
        ticker.start(50);
        const std::optional<ClipboardSnapshot> snapshot = watched->read(*change);
        QVERIFY(snapshot);
        QVERIFY(!snapshot->plainText);
        QVERIFY2(turns > 1, "the event loop stood still while the read waited");
        QCOMPARE(log.lines().filter(QStringLiteral("did not answer within 1500 ms")).size(), 1);
    }

    // An owner that quits in the middle of a transfer ends that read; its leaving is a change of
    // its own, to an empty clipboard.
    void ownerLeavingMidTransfer()
    {
        std::unique_ptr<Watched> watched = watchX11();
        QVERIFY(watched);
        ExternalClipboard external;
        QVERIFY(external.own(QString(QChar('y')).repeated(100000), QString(),
                             {QStringLiteral("--incr-above"), QStringLiteral("1000"), QStringLiteral("--exit-mid-incr")}));
        const std::optional<ClipboardChange> change = watched->nextChange();
        QVERIFY(change);
        QVERIFY(!watched->read(*change));
        const std::optional<ClipboardChange> left = watched->nextChange();
        QVERIFY(left);
        const std::optional<ClipboardSnapshot> empty = watched->read(*left);
        QVERIFY(empty);
        QVERIFY(!empty->plainText);
    }

    void reportsOfOneOwnerAboutAnother_data()
    {
        QTest::addColumn<bool>("secondWhileFirstIsRead");
        QTest::newRow("both reported before either is handled") << false;
        QTest::newRow("second while the first is being read") << true;
    }

    // Two programs copy in quick succession: the first report never reads the second's text.
    void reportsOfOneOwnerAboutAnother()
    {
        QFETCH(bool, secondWhileFirstIsRead);
        std::unique_ptr<Watched> watched = watchX11();
        QVERIFY(watched);
        ExternalClipboard external;
        QVERIFY(external.own(QStringLiteral("first"), QString(), {QStringLiteral("--delay-ms"), QStringLiteral("300")},
                             secondWhileFirstIsRead));
        std::optional<std::optional<ClipboardSnapshot>> firstResult;
        if (secondWhileFirstIsRead) {
            const std::optional<ClipboardChange> first = watched->nextChange();
            QVERIFY(first);
            QCoro::connect(watched->clipboard->read(*first), this,
                           [&](std::optional<ClipboardSnapshot> result) { firstResult = result; });
        }
        QVERIFY(external.own(QStringLiteral("second"), QString(), {}, secondWhileFirstIsRead));
        if (!secondWhileFirstIsRead) {
            const std::optional<ClipboardChange> first = watched->nextChange();
            QVERIFY(first);
            firstResult = watched->read(*first);
        }
        const std::optional<ClipboardChange> second = watched->nextChange();
        QVERIFY(second);
        const std::optional<ClipboardSnapshot> secondResult = watched->read(*second);
        QVERIFY(secondResult);
        QCOMPARE(secondResult->plainText, QStringLiteral("second"));
        QTRY_VERIFY(firstResult.has_value());
        QVERIFY2(!firstResult->has_value(), "the first report read content that was not its own");
    }

    // The same program taking the clipboard again (a second copy) leaves its first copy
    // readable, even when it answers slowly: each copy counts.
    void slowOwnerCopyingTwice()
    {
        std::unique_ptr<Watched> watched = watchX11();
        QVERIFY(watched);
        ExternalClipboard external;
        QVERIFY(external.own(QStringLiteral("twice"), QStringLiteral("<i>twice</i>"),
                             {QStringLiteral("--delay-ms"), QStringLiteral("1600"), QStringLiteral("--repeat"), QStringLiteral("2"),
                              QStringLiteral("--interval-ms"), QStringLiteral("400"), QStringLiteral("--stay")}));
        const std::optional<ClipboardChange> first = watched->nextChange();
        QVERIFY(first);
        std::optional<std::optional<ClipboardSnapshot>> firstResult;
        QCoro::connect(watched->clipboard->read(*first), this, [&](std::optional<ClipboardSnapshot> result) { firstResult = result; });
        const std::optional<ClipboardChange> second = watched->nextChange();
        QVERIFY(second);
        const std::optional<ClipboardSnapshot> secondResult = watched->read(*second);
        QTRY_VERIFY_WITH_TIMEOUT(firstResult.has_value(), 10000);
        QVERIFY2(*firstResult, "the first copy was not read");
        QVERIFY2(secondResult, "the second copy was not read");
        QCOMPARE((*firstResult)->plainText, QStringLiteral("twice"));
        QCOMPARE(secondResult->plainText, QStringLiteral("twice"));
    }

    void quickCopiesOfOneProgram_data()
    {
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<QString>("secondText");
        QTest::addColumn<bool>("oneCopy");
        // A toolkit replacing its copy at once answers every request with its newest text.
        QTest::newRow("1 ms apart, another text") << 1 << QStringLiteral("newer") << true;
        QTest::newRow("2 ms apart, another text") << 2 << QStringLiteral("newer") << true;
        // A key macro: each a copy of its own.
        QTest::newRow("5 ms apart, the same text") << 5 << QString() << false;
        QTest::newRow("12 ms apart, the same text") << 12 << QString() << false;
        QTest::newRow("100 ms apart, the same text") << 100 << QString() << false;
    }

    // One program takes the clipboard twice while this process is busy: both reports are
    // handled in the same moment afterwards. Within a moment by the server's clock (4 ms on an X
    // server that is no Xwayland) the two are one copy, the newer, whose read alone stands;
    // further apart each is a copy of its own.
    void quickCopiesOfOneProgram()
    {
        QFETCH(int, intervalMs);
        QFETCH(QString, secondText);
        QFETCH(bool, oneCopy);
        std::unique_ptr<Watched> watched = watchX11();
        QVERIFY(watched);
        ExternalClipboard external;
        const QString log = external.writeFile(QStringLiteral("owner.log"), QByteArray());
        QStringList options{QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--interval-ms"),
                            QString::number(intervalMs), QStringLiteral("--stay"), QStringLiteral("--log"), log};
        if (!secondText.isEmpty())
            options << QStringLiteral("--then-text") << external.writeFile(QStringLiteral("then.txt"), secondText.toUtf8());
        QVERIFY(external.own(QStringLiteral("twice"), QStringLiteral("<b>twice</b>"), options, false));
        QVERIFY(ownedTimes(log, 2));
        const std::optional<ClipboardChange> first = watched->nextChange();
        const std::optional<ClipboardChange> second = watched->nextChange();
        QVERIFY(first && second);
        std::optional<std::optional<ClipboardSnapshot>> firstResult;
        QCoro::connect(watched->clipboard->read(*first), this, [&](std::optional<ClipboardSnapshot> result) { firstResult = result; });
        const std::optional<ClipboardSnapshot> secondResult = watched->read(*second);
        QTRY_VERIFY(firstResult.has_value());
        QVERIFY2(secondResult, "the newer copy was not read");
        QCOMPARE(secondResult->plainText, secondText.isEmpty() ? QStringLiteral("twice") : secondText);
        if (oneCopy) {
            QVERIFY2(!*firstResult, "the replaced copy was read as a copy of its own");
        } else {
            QVERIFY2(*firstResult, "a copy of its own was taken for a replaced one");
            QCOMPARE((*firstResult)->plainText, QStringLiteral("twice"));
        }
    }

    void ownerRefusingEarlierCopies_data()
    {
        QTest::addColumn<QString>("secondText");
        QTest::newRow("A then B") << QStringLiteral("second");
        QTest::newRow("the same text twice") << QStringLiteral("first");
    }

    // A program that refuses requests older than its latest copy (as Qt does) copies twice
    // while this process is busy: the request about its first copy comes too late. That report
    // is superseded by the second copy, which is read; the first copy is never read as empty or
    // as the second one's text.
    void ownerRefusingEarlierCopies()
    {
        QFETCH(QString, secondText);
        std::unique_ptr<Watched> watched = watchX11();
        QVERIFY(watched);
        ExternalClipboard external;
        LogCapture logLines;
        const QString log = external.writeFile(QStringLiteral("owner.log"), QByteArray());
        QVERIFY(external.own(QStringLiteral("first"), QString(),
                             {QStringLiteral("--refuse-older"), QStringLiteral("--repeat"), QStringLiteral("2"),
                              QStringLiteral("--interval-ms"), QStringLiteral("50"), QStringLiteral("--stay"),
                              QStringLiteral("--then-text"), external.writeFile(QStringLiteral("then"), secondText.toUtf8()),
                              QStringLiteral("--log"), log},
                             false));
        QVERIFY(ownedTimes(log, 2));
        const std::optional<ClipboardChange> first = watched->nextChange();
        const std::optional<ClipboardChange> second = watched->nextChange();
        QVERIFY(first && second);
        const std::optional<ClipboardSnapshot> firstResult = watched->read(*first);
        QVERIFY2(!firstResult, "the refused copy was read as content");
        QCOMPARE(logLines.lines().filter(QStringLiteral("refused to hand over a copy it has since replaced")).size(), 1);
        const std::optional<ClipboardSnapshot> secondResult = watched->read(*second);
        QVERIFY(secondResult);
        QCOMPARE(secondResult->plainText, secondText);
    }

    // Several reads of one program's copies wait on it when another program copies: every one
    // of them is given up at once.
    void everyReadOfASupersededOwnerIsGivenUp()
    {
        XcbClipboard::Limits limits;
        limits.readDeadline = 60s;
        std::unique_ptr<Watched> watched = watchX11(limits);
        QVERIFY(watched);
        ExternalClipboard external;
        const QString log = external.writeFile(QStringLiteral("owner.log"), QByteArray());
        QVERIFY(external.own(QStringLiteral("frozen"), QString(),
                             {QStringLiteral("--hang"), QStringLiteral("--repeat"), QStringLiteral("3"), QStringLiteral("--interval-ms"),
                              QStringLiteral("20"), QStringLiteral("--stay"), QStringLiteral("--log"), log}));
        QVERIFY(ownedTimes(log, 3));
        QList<std::optional<std::optional<ClipboardSnapshot>>> results(3);
        for (int i = 0; i < 3; ++i) {
            const std::optional<ClipboardChange> change = watched->nextChange();
            QVERIFY(change);
            QCoro::connect(watched->clipboard->read(*change), this,
                           [&results, i](std::optional<ClipboardSnapshot> result) { results[i] = result; });
        }
        QVERIFY(external.own(QStringLiteral("thawed")));
        const std::optional<ClipboardChange> next = watched->nextChange();
        QVERIFY(next);
        QCOMPARE(watched->read(*next)->plainText, QStringLiteral("thawed"));
        for (int i = 0; i < 3; ++i) {
            QTRY_VERIFY2(results[i].has_value(), qPrintable(QStringLiteral("read %1 is still waiting").arg(i + 1)));
            QVERIFY(!results[i]->has_value());
        }
    }

    // An INCR transfer given up half-way leaves its owner waiting to send the next piece into
    // our property; later INCR reads never get those pieces mixed into theirs.
    void abandonedTransferLeavesLaterReadsIntact()
    {
        XcbClipboard::Limits limits;
        limits.readDeadline = 500ms;
        std::unique_ptr<Watched> watched = watchX11(limits);
        QVERIFY(watched);
        ExternalClipboard dripping;
        // One byte a millisecond after each request for more: far longer than the read may take.
        QVERIFY(dripping.own(QStringLiteral("A").repeated(100000), QString(),
                             {QStringLiteral("--incr-above"), QStringLiteral("10"), QStringLiteral("--drip-ms"), QStringLiteral("1")}));
        const std::optional<ClipboardChange> abandoned = watched->nextChange();
        QVERIFY(abandoned);
        const std::optional<ClipboardSnapshot> cut = watched->read(*abandoned);
        QVERIFY(cut && !cut->plainText);

        // Read again and again, through every property in turn, while the dripping owner still
        // waits (it gives up on us 5 s after its last piece).
        const QString text = QStringLiteral("G").repeated(50000);
        const QByteArray expected = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
        ExternalClipboard external;
        QVERIFY(external.own(text, QString(), {QStringLiteral("--incr-above"), QStringLiteral("1000")}));
        const std::optional<ClipboardChange> change = watched->nextChange();
        QVERIFY(change);
        for (int i = 0; i < 24; ++i) {
            const std::optional<ClipboardSnapshot> snapshot = watched->read(*change);
            QVERIFY(snapshot && snapshot->plainText);
            QVERIFY2(QCryptographicHash::hash(snapshot->plainText->toUtf8(), QCryptographicHash::Sha256) == expected,
                     qPrintable(QStringLiteral("read %1 came back as %2 characters, %3 of them G")
                                    .arg(i + 1)
                                    .arg(snapshot->plainText->size())
                                    .arg(snapshot->plainText->count(QLatin1Char('G')))));
        }
    }

    void handOverToClipboardManager_data()
    {
        QTest::addColumn<QStringList>("managerOptions");
        QTest::addColumn<QString>("line");
        QTest::newRow("the manager takes it") << QStringList{QStringLiteral("--manager")}
                                              << QStringLiteral("the clipboard manager took the clipboard's content");
        QTest::newRow("the manager fails") << QStringList{QStringLiteral("--manager"), QStringLiteral("--refuse-save")}
                                           << QStringLiteral("the clipboard manager failed to take the clipboard's content");
    }

    // At quit the clipboard manager is asked to keep our text; the log says whether it did.
    void handOverToClipboardManager()
    {
        QFETCH(QStringList, managerOptions);
        QFETCH(QString, line);
        std::shared_ptr<XcbClipboard> x11 = XcbClipboard::connect({});
        QVERIFY(x11);
        Watched watched(x11);
        ExternalClipboard manager;
        QVERIFY(manager.own(QString(), QString(), managerOptions));
        ExternalClipboard copier;
        QVERIFY(settle(watched, copier));
        QVERIFY(runTask(x11->writePlainText(QStringLiteral("kept"), watched.latestId())));
        LogCapture log;
        x11->handOverToClipboardManager();
        QCOMPARE(log.lines().filter(QStringLiteral("the clipboard manager")), QStringList{line});
    }

    // A requestor asking, in one MULTIPLE request, for 30,000 Latin-1 renderings of a 2 MiB
    // text, each by INCR, and never taking a piece: a few pairs are served, from one shared
    // rendering, and the rest refused; memory stays bounded, and copies are read as before.
    void hostileMultipleRequest()
    {
        std::unique_ptr<Watched> watched = watchX11();
        QVERIFY(watched);
        ExternalClipboard copier;
        QVERIFY(settle(*watched, copier));
        const QString served = QStringLiteral("é0123456789abcdef").repeated((2 << 20) / 17);
        QVERIFY(runTask(watched->clipboard->writePlainText(served, watched->latestId())));
        QVERIFY(watched->nextChange());
        const qint64 before = residentBytes();

        xcb_connection_t *requestor = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(requestor));
        const auto intern = [&](const QByteArray &name) {
            std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
                xcb_intern_atom_reply(requestor, xcb_intern_atom(requestor, 0, name.size(), name.constData()), nullptr), &free);
            return reply ? reply->atom : xcb_atom_t(XCB_NONE);
        };
        const xcb_window_t window = xcb_generate_id(requestor);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(requestor)).data;
        xcb_create_window(requestor, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        constexpr int kPairs = 30000;
        QList<xcb_intern_atom_cookie_t> cookies;
        for (int i = 0; i < kPairs; ++i) {
            const QByteArray name = "HOSTILE_" + QByteArray::number(i);
            cookies.append(xcb_intern_atom(requestor, 0, name.size(), name.constData()));
        }
        QList<xcb_atom_t> pairs;
        for (const xcb_intern_atom_cookie_t cookie : std::as_const(cookies)) {
            std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(xcb_intern_atom_reply(requestor, cookie, nullptr), &free);
            QVERIFY(reply);
            pairs << XCB_ATOM_STRING << reply->atom;
        }
        const xcb_atom_t pairsProperty = intern("HOSTILE_PAIRS");
        xcb_change_property(requestor, XCB_PROP_MODE_REPLACE, window, pairsProperty, intern("ATOM_PAIR"), 32, pairs.size(),
                            pairs.constData());
        xcb_convert_selection(requestor, window, intern("CLIPBOARD"), intern("MULTIPLE"), pairsProperty, XCB_CURRENT_TIME);
        xcb_flush(requestor);

        std::optional<xcb_atom_t> answered;
        QVERIFY(QTest::qWaitFor(
            [&] {
                while (xcb_generic_event_t *event = xcb_poll_for_event(requestor)) {
                    if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY)
                        answered = reinterpret_cast<xcb_selection_notify_event_t *>(event)->property;
                    free(event);
                }
                return answered.has_value();
            },
            30000));
        QCOMPARE(*answered, pairsProperty);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
            xcb_get_property_reply(requestor,
                                   xcb_get_property(requestor, 0, window, pairsProperty, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16),
                                   nullptr),
            &free);
        QVERIFY(reply);
        const auto *answer = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        const int answerAtoms = xcb_get_property_value_length(reply.get()) / 4;
        QCOMPARE(answerAtoms, 2 * kPairs);
        int served_ = 0;
        for (int i = 1; i < answerAtoms; i += 2)
            served_ += answer[i] != XCB_NONE;
        QVERIFY2(served_ >= 1 && served_ <= 16, qPrintable(QString::number(served_)));
        xcb_disconnect(requestor);

        const qint64 grown = residentBytes() - before;
        QVERIFY2(grown < (64 << 20), qPrintable(QStringLiteral("resident memory grew by %1 MiB").arg(grown >> 20)));

        ExternalClipboard external;
        QVERIFY(external.own(QStringLiteral("after the attack")));
        const std::optional<ClipboardChange> next = watched->nextChange();
        QVERIFY(next);
        QCOMPARE(watched->read(*next)->plainText, QStringLiteral("after the attack"));
    }

    // Our write: one report, known as ours, and only text on offer to other programs, small
    // or large.
    void ourWriteIsReportedAsOurs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("small") << QStringLiteral("rïch");
        QTest::newRow("large, sent by INCR") << QStringLiteral("0123456789abcdef").repeated(1 << 17);
        // STRING by INCR too, rendered piece by piece: pieces end inside the UTF-8 sequences.
        QTest::newRow("large beyond ASCII, sent by INCR") << QStringLiteral("é€abc").repeated(1 << 18);
    }

    void ourWriteIsReportedAsOurs()
    {
        QFETCH(QString, text);
        std::unique_ptr<Watched> watched = watchX11();
        QVERIFY(watched);
        ExternalClipboard external;
        QVERIFY(external.own(QStringLiteral(" rich "), QStringLiteral("<i>rich</i>")));
        QVERIFY(watched->nextChange());
        QVERIFY(external.targets().contains(QStringLiteral("text/html")));

        QVERIFY(runTask(watched->clipboard->writePlainText(text, watched->latestId())));
        const std::optional<ClipboardChange> echo = watched->nextChange();
        QVERIFY(echo);
        QCOMPARE(echo->origin, ClipboardOrigin::Ours);

        const QStringList targets = external.targets();
        QVERIFY2(!targets.isEmpty(), "nobody answered for the clipboard");
        for (const QString &target : targets) {
            const bool textOrBookkeeping = target.startsWith(QLatin1String("text/plain")) || target == QLatin1String("UTF8_STRING")
                || target == QLatin1String("STRING") || target == QLatin1String("TARGETS") || target == QLatin1String("MULTIPLE")
                || target == QLatin1String("TIMESTAMP");
            QVERIFY2(textOrBookkeeping, qPrintable(target));
        }
        QCOMPARE(external.read(QStringLiteral("UTF8_STRING")), text.toUtf8());
        QCOMPARE(external.read(QStringLiteral("STRING")), text.toLatin1());
        QCOMPARE(watched->listener.changes.size(), 2);
    }

    // A copy read with its formats, put back, serves them again byte for byte: the text under
    // every text type, the HTML and an application's own binary format, large ones by INCR.
    void restoreServesWhatWasRead_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("repeat"); // of the application's own format
        QTest::newRow("xcb") << QStringLiteral("xcb") << 1;
        QTest::newRow("xcb, large by INCR") << QStringLiteral("xcb") << (1 << 18);
        QTest::newRow("qt") << QStringLiteral("qt") << 1;
    }

    void restoreServesWhatWasRead()
    {
        QFETCH(QString, backend);
        QFETCH(int, repeat);
        std::unique_ptr<Watched> watched = watch(backend);
        QVERIFY(watched);
        ExternalClipboard external;
        QVERIFY(settle(*watched, external));
        const QString text = QStringLiteral("  Hello wörld \n");
        const QString html = QStringLiteral("<b>Hello</b> wörld");
        const QByteArray own = QByteArray("\x00\x01" "binary\xff", 10).repeated(repeat);
        QVERIFY(external.own(text, html,
                             {QStringLiteral("--target"), QStringLiteral("application/x-fennory-test"),
                              external.writeFile(QStringLiteral("own"), own)}));
        QVERIFY(watched->nextChange());
        const std::optional<ClipboardSnapshot> snapshot = watched->read(watched->listener.changes.constLast());
        QVERIFY(snapshot);
        QCOMPARE(snapshot->plainText, std::optional(text));
        QList<QByteArray> types;
        for (const ClipboardFormat &format : snapshot->formats)
            types.append(format.type);
        QCOMPARE(types, (QList<QByteArray>{"text/html", "application/x-fennory-test"}));

        QVERIFY(runTask(watched->clipboard->restore(*snapshot->plainText, snapshot->formats, watched->latestId())));
        QVERIFY(watched->nextChange());
        const QStringList targets = external.targets();
        QVERIFY2(targets.contains(QStringLiteral("text/html")), qPrintable(targets.join(' ')));
        QVERIFY2(targets.contains(QStringLiteral("application/x-fennory-test")), qPrintable(targets.join(' ')));
        QCOMPARE(external.read(QStringLiteral("UTF8_STRING")), text.toUtf8());
        QCOMPARE(external.read(QStringLiteral("text/html")), html.toUtf8());
        QCOMPARE(external.read(QStringLiteral("application/x-fennory-test")), own);
    }

    // A program that copies between our write and its report: ours is still known as ours,
    // and the other program's copy is reported as a copy with its own content.
    void foreignCopyRightAfterOurWrite()
    {
        std::unique_ptr<Watched> watched = watchX11();
        QVERIFY(watched);
        ExternalClipboard copier;
        QVERIFY(settle(*watched, copier));
        QVERIFY(runTask(watched->clipboard->writePlainText(QStringLiteral("ours"), watched->latestId())));
        ExternalClipboard external;
        QVERIFY(external.own(QStringLiteral("theirs"), QString(), {}, false));
        const std::optional<ClipboardChange> echo = watched->nextChange();
        const std::optional<ClipboardChange> theirs = watched->nextChange();
        QVERIFY(echo && theirs);
        QCOMPARE(echo->origin, ClipboardOrigin::Ours);
        QCOMPARE(theirs->origin, ClipboardOrigin::Foreign);
        const std::optional<ClipboardSnapshot> snapshot = watched->read(*theirs);
        QVERIFY(snapshot);
        QCOMPARE(snapshot->plainText, QStringLiteral("theirs"));
    }

    // A copy made after the decision to write, while this process is busy (its events held,
    // as while a large text is encoded), wins: the write asks the server for its time, by when
    // the copy's report has come, and gives up. Once that copy is reported, the write is given
    // up at once.
    void copyMadeAfterTheDecisionWins()
    {
        std::unique_ptr<Watched> watched = watchX11();
        QVERIFY(watched);
        ExternalClipboard copier;
        QVERIFY(settle(*watched, copier));
        const quint64 replacing = watched->latestId();
        ExternalClipboard external;
        QVERIFY(external.own(QStringLiteral("theirs"), QString(), {}, false));
        LogCapture log;
        QVERIFY(!runTask(watched->clipboard->writePlainText(QStringLiteral("ours"), replacing)));
        QCOMPARE(log.lines().filter(QStringLiteral("the clipboard changed before our text could replace it")).size(), 1);
        QCOMPARE(external.read(QStringLiteral("UTF8_STRING")), QByteArray("theirs"));
        const std::optional<ClipboardChange> theirs = watched->nextChange();
        QVERIFY(theirs);
        QCOMPARE(theirs->origin, ClipboardOrigin::Foreign);
        QVERIFY(!runTask(watched->clipboard->writePlainText(QStringLiteral("ours"), replacing)));
        QCOMPARE(log.lines().filter(QStringLiteral("the clipboard changed before our text could replace it")).size(), 2);
        QCOMPARE(external.read(QStringLiteral("UTF8_STRING")), QByteArray("theirs"));
        // Replacing the newer copy is a write like any.
        QVERIFY(runTask(watched->clipboard->writePlainText(QStringLiteral("ours"), theirs->id)));
        QCOMPARE(external.read(QStringLiteral("UTF8_STRING")), QByteArray("ours"));
    }

    // The backend destroyed while a read of a program that never answers waits: the read ends
    // as superseded at once, and its deadline passing later touches nothing that is gone.
    void destroyedWhileAReadWaits()
    {
        XcbClipboard::Limits limits;
        limits.readDeadline = std::chrono::milliseconds(300);
        std::unique_ptr<Watched> watched = watchX11(limits);
        QVERIFY(watched);
        ExternalClipboard external;
        QVERIFY(external.own(QStringLiteral("never sent"), QString(), {QStringLiteral("--hang")}));
        const std::optional<ClipboardChange> change = watched->nextChange();
        QVERIFY(change);
        std::optional<std::optional<ClipboardSnapshot>> result;
        QCoro::connect(watched->clipboard->read(*change), this, [&](std::optional<ClipboardSnapshot> read) { result = read; });
        QTest::qWait(50);
        QVERIFY2(!result, "the hung owner's read ended before the backend went");
        watched.reset();
        QVERIFY(result);
        QVERIFY2(!*result, "a read given up by the backend's end read as content");
        QTest::qWait(600);
    }

    void mouseSelectionIsNeverReported_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("xcb") << QStringLiteral("xcb");
        QTest::newRow("qt") << QStringLiteral("qt");
    }

    void mouseSelectionIsNeverReported()
    {
        QFETCH(QString, backend);
        std::unique_ptr<Watched> watched = watch(backend);
        QVERIFY(watched);
        ExternalClipboard external;
        QVERIFY(settle(*watched, external));
        const qsizetype before = watched->listener.changes.size();
        QGuiApplication::clipboard()->setText(QStringLiteral("selected"), QClipboard::Selection);
        // The next copy's report has come; one of the earlier selection would have come first.
        QVERIFY(settle(*watched, external));
        QCOMPARE(watched->listener.changes.size(), before + 1);

        runTask(watched->watcher->stop());
        // Another watcher's report of a later copy shows when the stopped one would have had its own.
        std::unique_ptr<Watched> witness = watch(backend);
        QVERIFY(witness);
        QVERIFY(external.own(QStringLiteral("after stop")));
        QVERIFY(settle(*witness, external));
        QCOMPARE(watched->listener.changes.size(), before + 1);
    }

    // Qt signals our own write inside the call; its report comes on a later turn. A read of a
    // report that a newer one followed is superseded.
    void qtFallbackReportsLaterAndSupersedes()
    {
        std::unique_ptr<Watched> watched = watch(QStringLiteral("qt"));
        ExternalClipboard external;
        QVERIFY(settle(*watched, external));
        const ClipboardChange settled = watched->listener.changes.constLast();
        watched->listener.insideCall = true;
        // Qt may lose the server's timestamp race on X11 and say so; the report comes either way.
        runTask(watched->clipboard->writePlainText(QStringLiteral("ours"), watched->latestId()));
        watched->listener.insideCall = false;
        const std::optional<ClipboardChange> ours = watched->nextChange();
        QVERIFY(ours);
        QVERIFY(!watched->listener.reportedInsideCall);
        QCOMPARE(ours->origin, ClipboardOrigin::Unknown);
        QVERIFY(!watched->read(settled));
    }
};

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
