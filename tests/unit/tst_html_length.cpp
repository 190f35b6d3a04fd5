// SPDX-License-Identifier: MIT
// Counting clipboard HTML as it arrives in pieces, whatever its encoding and wherever a piece
// boundary falls.
#include "html_length.h"

#include <QtTest>

using namespace fennory;

class TestHtmlLength : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsPieceByPiece_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<qsizetype>("length");
        const QString text = QStringLiteral("<p>grüße 😀</p>");
        QByteArray utf16le(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        QTest::newRow("UTF-8") << text.toUtf8() << text.size();
        QTest::newRow("UTF-16 without a mark") << utf16le << text.size();
        QTest::newRow("UTF-16 with a mark") << (QByteArray("\xFF\xFE", 2) + utf16le) << text.size();
        QTest::newRow("one byte") << QByteArray("<") << qsizetype(1);
        QTest::newRow("nothing") << QByteArray() << qsizetype(0);
    }

    void countsPieceByPiece()
    {
        QFETCH(QByteArray, html);
        QFETCH(qsizetype, length);
        QCOMPARE(htmlLength(html), length);
        // Every split into two pieces, which cuts characters and the byte-order mark in half.
        for (qsizetype cut = 0; cut <= html.size(); ++cut) {
            HtmlLengthCounter counter;
            counter.add(QByteArrayView(html).first(cut));
            counter.add(QByteArrayView(html).sliced(cut));
            QCOMPARE(counter.length(), length);
        }
    }
};

QTEST_GUILESS_MAIN(TestHtmlLength)
#include "tst_html_length.moc"
