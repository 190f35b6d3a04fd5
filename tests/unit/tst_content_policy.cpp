// SPDX-License-Identifier: MIT
// What every clipboard backend reads of a copy: the text type it prefers among those offered,
// how that text decodes, and which marks leave a copy alone.
#include "content_policy.h"

#include <QTest>

using namespace fennory;

class TestContentPolicy : public QObject
{
    Q_OBJECT

private slots:
    void preferredTextType_data()
    {
        QTest::addColumn<QByteArrayList>("offered");
        QTest::addColumn<QByteArray>("chosen"); // empty: none
        QTest::newRow("a browser on X11")
            << QByteArrayList{"STRING", "text/plain", "UTF8_STRING", "text/plain;charset=utf-8", "text/html"}
            << QByteArray("UTF8_STRING");
        QTest::newRow("a Qt program on Wayland")
            << QByteArrayList{"text/plain", "text/plain;charset=utf-8", "text/html"} << QByteArray("text/plain;charset=utf-8");
        QTest::newRow("an X11 toolkit") << QByteArrayList{"TEXT", "STRING", "UTF8_STRING"} << QByteArray("UTF8_STRING");
        QTest::newRow("a Wayland program") << QByteArrayList{"text/plain", "text/html"} << QByteArray("text/plain");
        QTest::newRow("an old X11 program") << QByteArrayList{"STRING", "TARGETS"} << QByteArray("STRING");
        QTest::newRow("an image") << QByteArrayList{"image/png", "TARGETS"} << QByteArray();
        QTest::newRow("another charset is not read as UTF-8")
            << QByteArrayList{"text/plain;charset=iso-8859-1"} << QByteArray();
    }

    void preferredTextType()
    {
        QFETCH(QByteArrayList, offered);
        QFETCH(QByteArray, chosen);
        const std::optional<TextType> type
            = fennory::preferredTextType([&](const QByteArray &name) { return offered.contains(name); });
        QCOMPARE(type ? type->name : QByteArray(), chosen);
    }

    void decodeText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("latin1");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x80\x94 ok") << false << std::optional(QStringLiteral("café — ok"));
        // Kept as copied; trimming removes it from the cleaned text.
        QTest::newRow("a byte-order mark stays") << QByteArray("\xef\xbb\xbfhi") << false
                                                 << std::optional(QStringLiteral("\uFEFFhi"));
        QTest::newRow("empty") << QByteArray("") << false << std::optional(QString(""));
        QTest::newRow("invalid bytes") << QByteArray("ab\xff\xfe") << false << std::optional<QString>();
        QTest::newRow("a sequence cut off at the end") << QByteArray("caf\xc3") << false << std::optional<QString>();
        QTest::newRow("an encoded surrogate") << QByteArray("\xed\xa0\x80") << false << std::optional<QString>();
        QTest::newRow("overlong") << QByteArray("\xc0\xaf") << false << std::optional<QString>();
        QTest::newRow("Latin-1") << QByteArray("caf\xe9") << true << std::optional(QStringLiteral("café"));
    }

    void decodeText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, latin1);
        QFETCH(std::optional<QString>, text);
        QCOMPARE(fennory::decodeText(bytes, latin1 ? TextEncoding::Latin1 : TextEncoding::Utf8), text);
    }

    void secretHint_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("secret");
        QTest::newRow("secret") << QByteArray("secret") << true;
        QTest::newRow("with a line break") << QByteArray("secret\n") << true;
        QTest::newRow("anything else") << QByteArray("public") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void secretHint()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, secret);
        QCOMPARE(isSecretHint(value), secret);
    }
};

QTEST_GUILESS_MAIN(TestContentPolicy)
#include "tst_content_policy.moc"
