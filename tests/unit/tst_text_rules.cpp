// SPDX-License-Identifier: MIT
// The two small text rules everything else leans on: which white space the cleaner trims, and
// which stored texts count as a boolean or an integer.
#include "services/white_space.h"
#include "strict_values.h"

#include <QtTest>

using namespace fennory;

class TestTextRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trim_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        auto u = [](std::initializer_list<char16_t> units) {
            QString s;
            for (char16_t c : units)
                s.append(QChar(c));
            return s;
        };
        QTest::newRow("nothing to trim") << QStringLiteral("a b") << QStringLiteral("a b");
        QTest::newRow("spaces and line break") << QStringLiteral("  Hello \n") << QStringLiteral("Hello");
        QTest::newRow("inner white space stays") << QStringLiteral("\ta\n\nb  c\r\n") << QStringLiteral("a\n\nb  c");
        QTest::newRow("only white space") << QStringLiteral(" \t\n") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("vertical tab and form feed") << u({0x0B, 'x', 0x0C}) << QStringLiteral("x");
        QTest::newRow("next line") << u({0x85, 'x', 0x85}) << QStringLiteral("x");
        QTest::newRow("no-break space") << u({0xA0, 'x', 0xA0}) << QStringLiteral("x");
        QTest::newRow("ogham space") << u({0x1680, 'x'}) << QStringLiteral("x");
        QTest::newRow("en quad to hair space") << u({0x2000, 0x2005, 0x200A, 'x'}) << QStringLiteral("x");
        QTest::newRow("line and paragraph separators") << u({0x2028, 'x', 0x2029}) << QStringLiteral("x");
        QTest::newRow("narrow no-break, math, ideographic") << u({0x202F, 0x205F, 'x', 0x3000}) << QStringLiteral("x");
        QTest::newRow("byte-order mark is trimmed") << u({0xFEFF, 'x', 0xFEFF}) << QStringLiteral("x");
        QTest::newRow("mongolian vowel separator is not") << u({0x180E, 'x'}) << u({0x180E, 'x'});
        QTest::newRow("zero-width space is not") << u({0x200B, 'x'}) << u({0x200B, 'x'});
        QTest::newRow("information separators are not") << u({0x1C, 'x', 0x1F}) << u({0x1C, 'x', 0x1F});
    }

    void trim()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(trimWhiteSpace(text), trimmed);
    }

    void strictBool_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: no value
        QTest::newRow("true") << QStringLiteral("true") << 1;
        QTest::newRow("false") << QStringLiteral("false") << 0;
        QTest::newRow("capitalised") << QStringLiteral("True") << -1;
        QTest::newRow("yes") << QStringLiteral("yes") << -1;
        QTest::newRow("one") << QStringLiteral("1") << -1;
        QTest::newRow("padded") << QStringLiteral(" true") << -1;
        QTest::newRow("empty") << QString() << -1;
    }

    void strictBool()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        const auto parsed = parseStrictBool(text);
        QCOMPARE(parsed.has_value(), value >= 0);
        if (parsed)
            QCOMPARE(int(*parsed), value);
    }

    void strictInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("value");
        QTest::newRow("digits") << QStringLiteral("42") << true << qint64(42);
        QTest::newRow("plus sign") << QStringLiteral("+7") << true << qint64(7);
        QTest::newRow("negative") << QStringLiteral("-3") << true << qint64(-3);
        QTest::newRow("zero") << QStringLiteral("0") << true << qint64(0);
        QTest::newRow("largest") << QStringLiteral("9223372036854775807") << true << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest") << QStringLiteral("-9223372036854775808") << true << std::numeric_limits<qint64>::min();
        QTest::newRow("too large") << QStringLiteral("9223372036854775808") << false << qint64(0);
        QTest::newRow("letters") << QStringLiteral("abc") << false << qint64(0);
        QTest::newRow("trailing letters") << QStringLiteral("12a") << false << qint64(0);
        QTest::newRow("decimal") << QStringLiteral("1.5") << false << qint64(0);
        QTest::newRow("leading blank") << QStringLiteral(" 7") << false << qint64(0);
        QTest::newRow("trailing blank") << QStringLiteral("7 ") << false << qint64(0);
        QTest::newRow("sign only") << QStringLiteral("-") << false << qint64(0);
        QTest::newRow("hexadecimal") << QStringLiteral("0x10") << false << qint64(0);
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0663") << false << qint64(0);
        QTest::newRow("empty") << QString() << false << qint64(0);
    }

    void strictInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, value);
        const auto parsed = parseStrictInt(text);
        QCOMPARE(parsed.has_value(), valid);
        if (parsed)
            QCOMPARE(*parsed, value);
    }
};

QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_text_rules.moc"
