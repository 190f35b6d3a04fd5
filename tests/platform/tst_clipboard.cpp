// SPDX-License-Identifier: MIT
// The clipboard plugins on a real X server, against other programs owning the clipboard.
#include "clipboard/qt_clipboard_watcher.h"
#include "clipboard/qt_rich_clipboard.h"
#include "support/external_clipboard.h"
#include "support/run_task.h"

#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QtTest>

using namespace fennory;

// Records each report and whether it arrived inside a call that was still running.
class RecordingListener : public ClipboardListener
{
public:
    int reports = 0;
    bool insideCall = false;
    bool reportedInsideCall = false;
    QCoro::Task<> onClipboardChanged() override
    {
        ++reports;
        reportedInsideCall |= insideCall;
        co_return;
    }
};

class TestClipboard : public QObject
{
    Q_OBJECT

    QtRichClipboard m_clipboard;
    std::unique_ptr<QSignalSpy> m_changes;

    // Waits until Qt has seen the clipboard change hands, as the watcher would before a read.
    // The owner of the previous case quit when it was ended, and that change may still be on
    // its way: the changes have settled once none has come for a while.
    bool sawChange()
    {
        const bool seen = !m_changes->isEmpty() || m_changes->wait(5000);
        while (m_changes->wait(300)) {
        }
        m_changes->clear();
        return seen;
    }

private Q_SLOTS:
    void init() { m_changes = std::make_unique<QSignalSpy>(QGuiApplication::clipboard(), &QClipboard::dataChanged); }

    void richCopyIsReadWithBothFields()
    {
        ExternalClipboard external;
        QVERIFY(external.own(QStringLiteral("  Hello wörld \n"), QStringLiteral("<b>Hello</b> wörld")));
        QVERIFY(sawChange());
        const ClipboardSnapshot snapshot = runTask(m_clipboard.read());
        QCOMPARE(snapshot.plainText, QStringLiteral("  Hello wörld \n"));
        QCOMPARE(snapshot.htmlLength.value_or(-1), QStringLiteral("<b>Hello</b> wörld").size());
    }

    void plainTextOnlyHasNoHtml()
    {
        ExternalClipboard external;
        QVERIFY(external.own(QStringLiteral("just text")));
        QVERIFY(sawChange());
        const ClipboardSnapshot snapshot = runTask(m_clipboard.read());
        QCOMPARE(snapshot.plainText, QStringLiteral("just text"));
        QVERIFY(!snapshot.htmlLength);
    }

    void ourWriteLeavesOnlyText()
    {
        ExternalClipboard external;
        QVERIFY(external.own(QStringLiteral(" rich "), QStringLiteral("<i>rich</i>")));
        QVERIFY(sawChange());
        QVERIFY(external.targets().contains(QStringLiteral("text/html")));

        runTask(m_clipboard.writePlainText(QStringLiteral("rich")));
        const QStringList targets = external.targets();
        QVERIFY2(!targets.isEmpty(), "nobody answered for the clipboard");
        for (const QString &target : targets) {
            const bool textOrBookkeeping = target.startsWith(QLatin1String("text/plain")) || target == QLatin1String("UTF8_STRING")
                || target == QLatin1String("STRING") || target == QLatin1String("TEXT") || target == QLatin1String("COMPOUND_TEXT")
                || target == QLatin1String("TARGETS") || target == QLatin1String("MULTIPLE") || target == QLatin1String("TIMESTAMP")
                || target == QLatin1String("SAVE_TARGETS");
            QVERIFY2(textOrBookkeeping, qPrintable(target));
        }
        QCOMPARE(external.read(QStringLiteral("UTF8_STRING")), QByteArray("rich"));
    }

    void imageOnlyHasNoText()
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");

        ExternalClipboard external;
        QVERIFY(external.ownImage(png));
        QVERIFY(sawChange());
        const ClipboardSnapshot snapshot = runTask(m_clipboard.read());
        QVERIFY(!snapshot.plainText);
        QVERIFY(!snapshot.htmlLength);
    }

    void secretIsNeverRead()
    {
        ExternalClipboard external;
        QVERIFY(external.own(QStringLiteral("hunter2"), QString(), {QStringLiteral("--secret")}));
        QVERIFY(sawChange());
        const ClipboardSnapshot snapshot = runTask(m_clipboard.read());
        QVERIFY(!snapshot.plainText);
        QVERIFY(!snapshot.htmlLength);
    }

    // An owner that never answers costs one read time-out (Qt's is 5 s), not one per format,
    // and the next owner is read as usual.
    void ownerThatNeverAnswersDelaysOneRead()
    {
        ExternalClipboard external;
        QVERIFY(external.own(QStringLiteral("frozen"), QStringLiteral("<b>frozen</b>"), {QStringLiteral("--hang")}));
        QVERIFY(sawChange());
        QElapsedTimer timer;
        timer.start();
        const ClipboardSnapshot frozen = runTask(m_clipboard.read(), 60000);
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        QVERIFY(!frozen.plainText);

        QVERIFY(external.own(QStringLiteral("thawed")));
        QVERIFY(sawChange());
        QCOMPARE(runTask(m_clipboard.read()).plainText, QStringLiteral("thawed"));
    }

    void watcherReportsEachChangeOnALaterTurn()
    {
        ExternalClipboard external;
        QVERIFY(external.own(QStringLiteral("before")));
        QVERIFY(sawChange());
        QtClipboardWatcher watcher;
        RecordingListener listener;
        watcher.addListener(&listener);
        runTask(watcher.start());

        QVERIFY(external.own(QStringLiteral("one")));
        QTRY_COMPARE(listener.reports, 1);
        QVERIFY(external.own(QStringLiteral("two")));
        QTRY_COMPARE(listener.reports, 2);

        // Our own write changes the clipboard inside the call; the report must come after it.
        listener.insideCall = true;
        runTask(m_clipboard.writePlainText(QStringLiteral("ours")));
        listener.insideCall = false;
        QTRY_COMPARE(listener.reports, 3);
        QVERIFY(!listener.reportedInsideCall);

        // The mouse selection is not a copy.
        QGuiApplication::clipboard()->setText(QStringLiteral("selected"), QClipboard::Selection);
        drainEvents(20);
        QCOMPARE(listener.reports, 3);

        runTask(watcher.stop());
        QVERIFY(external.own(QStringLiteral("after stop")));
        drainEvents(20);
        QCOMPARE(listener.reports, 3);
    }
};

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
