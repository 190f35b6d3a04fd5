// SPDX-License-Identifier: MIT
// Clipboard text decoded from UTF-8 as it arrives in pieces: the same text, or the same refusal,
// wherever a piece boundary falls, and a large text whole while the loop goes on turning.
#include "support/run_task.h"
#include "utf8_text.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

using namespace fennory;

class TestUtf8Text : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesStrictlyPieceByPiece_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<QString>>("text");
        const QString mixed = QStringLiteral("grüße € 😀 end");
        QTest::newRow("two, three and four bytes") << mixed.toUtf8() << std::optional(mixed);
        QTest::newRow("byte-order mark kept") << (QByteArray("\xEF\xBB\xBF") + mixed.toUtf8())
                                              << std::optional(QChar(0xFEFF) + mixed);
        QTest::newRow("empty") << QByteArray() << std::optional(QString());
        QTest::newRow("cut off after a lead byte") << QByteArray("caf\xC3") << std::optional<QString>();
        QTest::newRow("cut off inside four bytes") << QByteArray("smile \xF0\x9F\x98") << std::optional<QString>();
        QTest::newRow("Latin-1 inside") << QByteArray("caf\xE9 au lait") << std::optional<QString>();
        QTest::newRow("lone continuation byte") << QByteArray("a\x80z") << std::optional<QString>();
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << std::optional<QString>();
        QTest::newRow("surrogate half") << QByteArray("\xED\xA0\x80") << std::optional<QString>();
    }

    void decodesStrictlyPieceByPiece()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<QString>, text);
        // Every split into three pieces, which cuts each sequence at each of its bytes.
        for (qsizetype first = 0; first <= bytes.size(); ++first) {
            for (qsizetype second = first; second <= bytes.size(); ++second) {
                Utf8Text decoded;
                decoded.add(QByteArrayView(bytes).first(first));
                decoded.add(QByteArrayView(bytes).sliced(first, second - first));
                decoded.add(QByteArrayView(bytes).sliced(second));
                QCOMPARE(runTask(decoded.take()), text);
            }
        }
    }

    // Large texts are kept in parts: a sequence split across the end of a part, and texts just
    // over a part's room, come out whole and in order.
    void largeTextComesOutWhole_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<qsizetype>("pieceSize");
        QTest::newRow("first part grown as usual") << (qsizetype(1) << 19) << qsizetype(65536);
        QTest::newRow("first part with a part's room") << (qsizetype(3) << 20) << qsizetype(65536);
        QTest::newRow("past a full part, odd pieces") << (qsizetype(72) << 20) << qsizetype(262143);
    }

    void largeTextComesOutWhole()
    {
        QFETCH(qsizetype, size);
        QFETCH(qsizetype, pieceSize);
        const QByteArray bytes = mixedText(size);
        Utf8Text decoded;
        for (qsizetype at = 0; at < bytes.size(); at += pieceSize)
            decoded.add(QByteArrayView(bytes).sliced(at, std::min(pieceSize, bytes.size() - at)));
        const std::optional<QString> text = runTask(decoded.take());
        QVERIFY(text);
        QVERIFY(*text == QString::fromUtf8(bytes));
    }

    // Joining the parts of a large text is work the loop does not wait for. The only worker is
    // held until something posted to the loop has run, so a join done on the loop's own thread
    // would end before it.
    void loopTurnsWhileALargeTextIsJoined()
    {
        const QByteArray bytes = mixedText(qsizetype(72) << 20);
        Utf8Text decoded;
        for (qsizetype at = 0; at < bytes.size(); at += 65536)
            decoded.add(QByteArrayView(bytes).sliced(at, std::min<qsizetype>(65536, bytes.size() - at)));
        QThreadPool &pool = *QThreadPool::globalInstance();
        const int threads = pool.maxThreadCount();
        pool.setMaxThreadCount(1);
        QSemaphore loopTurned;
        pool.start([&] { loopTurned.acquire(); });
        bool joined = false;
        bool turnedBefore = false;
        auto joining = [&]() -> QCoro::Task<std::optional<QString>> {
            std::optional<QString> text = co_await decoded.take();
            joined = true;
            co_return text;
        };
        QCoro::Task<std::optional<QString>> task = joining();
        QMetaObject::invokeMethod(
            this,
            [&] {
                turnedBefore = !joined;
                loopTurned.release();
            },
            Qt::QueuedConnection);
        const std::optional<QString> text = runTask(std::move(task), 60000);
        QCoreApplication::sendPostedEvents(); // a call still posted runs now, with what it uses alive
        pool.setMaxThreadCount(threads);
        QVERIFY(turnedBefore);
        QVERIFY(text);
        QVERIFY(*text == QString::fromUtf8(bytes));
    }

private:
    // `size` bytes of text in one, two, three and four bytes a character, lines of 64 bytes.
    static QByteArray mixedText(qsizetype size)
    {
        static const QByteArray line = QStringLiteral("ascii grüße € 😀 and more words to fill up a line  \n").toUtf8();
        QByteArray bytes;
        bytes.reserve(size + line.size());
        while (bytes.size() + line.size() <= size)
            bytes.append(line);
        bytes.append(QByteArray(size - bytes.size(), 'x'));
        return bytes;
    }
};

QTEST_GUILESS_MAIN(TestUtf8Text)
#include "tst_utf8_text.moc"
