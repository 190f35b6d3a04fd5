// SPDX-License-Identifier: MIT
// The text we serve as STRING: one Latin-1 byte per character, '?' for what Latin-1 cannot hold,
// the same bytes whatever pieces it is asked for in.
#include "latin1_rendering.h"

#include <QtTest>

using namespace fennory;

class TestLatin1Rendering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rendersEachCharacterAsOneByte_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("latin1");
        QTest::newRow("ASCII") << QByteArray("plain text\n") << QByteArray("plain text\n");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("Latin-1's upper half") << QStringLiteral("café naïve ÿ \u0080").toUtf8()
                                              << QByteArray("caf\xE9 na\xEFve \xFF \x80");
        QTest::newRow("beyond Latin-1, one mark per character") << QStringLiteral("€ ő 😀!").toUtf8() << QByteArray("? ? ?!");
        QTest::newRow("lone continuation byte") << QByteArray("a\x80z") << QByteArray("a?z");
        QTest::newRow("run of continuation bytes") << QByteArray("a\x80\x80\x80\x80\x80z") << QByteArray("a?????z");
        QTest::newRow("cut off after a lead byte") << QByteArray("caf\xC3") << QByteArray("caf?");
        QTest::newRow("cut off inside three bytes") << QByteArray("\xE2\x82") << QByteArray("?");
        QTest::newRow("lead byte before a plain one") << QByteArray("\xC3(") << QByteArray("?(");
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF.") << QByteArray("??.");
        QTest::newRow("surrogate half") << QByteArray("\xED\xA0\x80.") << QByteArray("?.");
        QTest::newRow("no such lead byte") << QByteArray("\xFF\xF8.") << QByteArray("??.");
        QTest::newRow("zero byte") << QByteArray("a\0b", 3) << QByteArray("a\0b", 3);
    }

    void rendersEachCharacterAsOneByte()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, latin1);
        Latin1Rendering whole(utf8);
        // The bounds an INCR transfer announces and chooses by hold before anything is rendered.
        QVERIFY(whole.minimumSize() <= latin1.size());
        QVERIFY(whole.maximumSize() >= latin1.size());
        QCOMPARE(whole.piece(0, whole.maximumSize()).toByteArray(), latin1);
        QVERIFY(whole.piece(latin1.size(), 10).isEmpty());

        // Asked for in pieces of every length, as INCR transfers do, until an empty one: the
        // same bytes, and a second transfer that starts over reads what the first one made.
        for (qsizetype length = 1; length <= latin1.size(); ++length) {
            Latin1Rendering rendering(utf8);
            QByteArray first;
            for (QByteArrayView piece; !(piece = rendering.piece(first.size(), length)).isEmpty();) {
                QVERIFY(piece.size() <= length);
                first += piece.toByteArray();
            }
            QCOMPARE(first, latin1);
            QCOMPARE(rendering.piece(0, length).toByteArray(), latin1.first(length));
        }
    }

    // Where a transfer asks for more than is left, or from beyond the end, it gets what there is.
    void piecesStopAtTheEnd()
    {
        Latin1Rendering rendering(QByteArray("éa"));
        QCOMPARE(rendering.piece(1, 100).toByteArray(), QByteArray("a"));
        QVERIFY(rendering.piece(5, 1).isEmpty());
        QVERIFY(rendering.piece(0, 0).isEmpty());
        QCOMPARE(rendering.piece(0, 2).toByteArray(), QByteArray("\xE9" "a"));
    }
};

QTEST_GUILESS_MAIN(TestLatin1Rendering)
#include "tst_latin1_rendering.moc"
