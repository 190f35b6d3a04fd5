// SPDX-License-Identifier: MIT
// Which formats of a copy are kept to put it back, and the caps on them.
#include "kept_formats.h"
#include "support/log_capture.h"

#include <QtTest>

using namespace fennory;

using Sizes = QList<qsizetype>; // bytes each chosen type delivers; -1: it never arrives whole

static constexpr qsizetype MiB = qsizetype(1) << 20;

class TestKeptFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chooses_data()
    {
        QTest::addColumn<QList<QByteArray>>("offered");
        QTest::addColumn<bool>("withText");
        QTest::addColumn<QList<QByteArray>>("chosen");
        QTest::newRow("HTML first, text types and transfer targets left to the text")
            << QList<QByteArray>{"TARGETS", "UTF8_STRING", "image/png", "text/html", "STRING", "TEXT", "MULTIPLE",
                                 "text/plain;charset=utf-16", "application/x-qt-richtext", "TIMESTAMP", "INCR"}
            << true << QList<QByteArray>{"text/html", "image/png", "application/x-qt-richtext"};
        QTest::newRow("secret markers never") << QList<QByteArray>{"x-kde-passwordManagerHint", "application/x-nspasteboard-concealed-type", "text/rtf"}
                                              << true << QList<QByteArray>{"text/rtf"};
        QTest::newRow("without text only the HTML") << QList<QByteArray>{"image/png", "text/html"} << false
                                                    << QList<QByteArray>{"text/html"};
        QTest::newRow("a type offered twice once") << QList<QByteArray>{"text/rtf", "text/rtf"} << true
                                                   << QList<QByteArray>{"text/rtf"};
    }

    void chooses()
    {
        QFETCH(QList<QByteArray>, offered);
        QFETCH(bool, withText);
        QFETCH(QList<QByteArray>, chosen);
        QCOMPARE(KeptFormats(offered, withText).types(), chosen);
    }

    void atMostSixtyFourFormats()
    {
        QList<QByteArray> offered;
        for (int i = 0; i < 70; ++i)
            offered.append("application/x-format-" + QByteArray::number(i));
        offered.append("text/html");
        KeptFormats kept(offered, true);
        QCOMPARE(kept.types().size(), kKeptFormatsMost);
        QCOMPARE(kept.types().constFirst(), QByteArrayLiteral("text/html"));
        for (qsizetype i = 0; i < kept.types().size(); ++i) {
            QVERIFY(kept.add(i, "x"));
            kept.complete(i);
        }
        LogCapture log;
        QCOMPARE(kept.take().size(), kKeptFormatsMost);
        QCOMPARE(log.lines().filter(QStringLiteral("left out 7 beyond the caps")).size(), 1);
    }

    void bytes_data()
    {
        QTest::addColumn<QList<QByteArray>>("offered");
        QTest::addColumn<Sizes>("sizes");
        QTest::addColumn<QList<QByteArray>>("kept");
        QTest::newRow("all fit") << QList<QByteArray>{"text/html", "image/png"} << Sizes{10 * MiB, 40 * MiB}
                                 << QList<QByteArray>{"text/html", "image/png"};
        // Side by side the larger one overflows first: it goes, the others stay.
        QTest::newRow("the format that overflows goes, the others stay")
            << QList<QByteArray>{"text/html", "image/png", "image/bmp", "text/rtf"} << Sizes{10 * MiB, 40 * MiB, 30 * MiB, 1024}
            << QList<QByteArray>{"text/html", "image/bmp", "text/rtf"};
        QTest::newRow("HTML beyond the cap stays, the rest goes") << QList<QByteArray>{"text/html", "image/png"}
                                                                  << Sizes{70 * MiB, 1024} << QList<QByteArray>{"text/html"};
        QTest::newRow("one format over the cap alone") << QList<QByteArray>{"image/png", "text/rtf"} << Sizes{65 * MiB, 10}
                                                       << QList<QByteArray>{"text/rtf"};
        QTest::newRow("a format that never arrived whole") << QList<QByteArray>{"text/html", "image/png"} << Sizes{10, -1}
                                                           << QList<QByteArray>{"text/html"};
    }

    // Delivered piece by piece, all at once as X11 and Wayland deliver them.
    void bytes()
    {
        QFETCH(QList<QByteArray>, offered);
        QFETCH(Sizes, sizes);
        QFETCH(QList<QByteArray>, kept);
        KeptFormats formats(offered, true);
        QCOMPARE(formats.types(), offered);
        const QByteArray piece(MiB, 'x');
        QList<qsizetype> sent(offered.size(), 0);
        for (bool more = true; more;) {
            more = false;
            for (qsizetype i = 0; i < offered.size(); ++i) {
                const qsizetype want = std::abs(sizes[i]);
                if (sent[i] >= want)
                    continue;
                const qsizetype length = std::min(MiB, want - sent[i]);
                formats.add(i, QByteArrayView(piece).first(length));
                sent[i] += length;
                more = true;
            }
        }
        for (qsizetype i = 0; i < offered.size(); ++i) {
            if (sizes[i] >= 0)
                formats.complete(i, "ATOM_TYPE");
        }
        const QList<ClipboardFormat> taken = formats.take();
        QList<QByteArray> types;
        qsizetype total = 0;
        for (const ClipboardFormat &format : taken) {
            types.append(format.type);
            QCOMPARE(format.data.size(), sizes[offered.indexOf(format.type)]);
            QCOMPARE(format.x11Type, QByteArrayLiteral("ATOM_TYPE"));
            total += format.data.size();
        }
        QCOMPARE(types, kept);
        QVERIFY(total <= kKeptBytesMost || types == QList<QByteArray>{"text/html"});
    }

    // A format that no longer fits is let go as soon as it overflows: the rest of it is refused.
    void anOverflowingFormatIsDroppedAtOnce()
    {
        KeptFormats formats({"image/png"}, true);
        const QByteArray piece(MiB, 'x');
        for (int i = 0; i < 64; ++i)
            QVERIFY(formats.add(0, piece));
        QVERIFY(!formats.add(0, "y"));
        QVERIFY(!formats.add(0, "z"));
        formats.complete(0);
        QVERIFY(formats.take().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKeptFormats)
#include "tst_kept_formats.moc"
