// SPDX-License-Identifier: MIT
// Clipboard text decoded from UTF-8 as it arrives in pieces: the same text, or the same refusal,
// wherever a piece boundary falls.
#include "utf8_text.h"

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
                QCOMPARE(decoded.take(), text);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestUtf8Text)
#include "tst_utf8_text.moc"
