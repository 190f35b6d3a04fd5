// SPDX-License-Identifier: MIT
// The types of one Wayland copy, kept within a bound whatever the copying program offers: which
// are kept, in which order, and how many are counted as dropped.
#include "offered_types.h"

#include <QTest>

using namespace fennory;

// "type-FIRST" to "type-LAST".
static QByteArrayList numbered(int first, int last)
{
    QByteArrayList types;
    for (int i = first; i <= last; ++i)
        types.append("type-" + QByteArray::number(i));
    return types;
}

class TestOfferedTypes : public QObject
{
    Q_OBJECT

private slots:
    void keepsWithinTheBound_data()
    {
        QTest::addColumn<QByteArrayList>("offered");
        QTest::addColumn<QByteArrayList>("kept");
        QTest::addColumn<qsizetype>("dropped");
        const qsizetype most = OfferedTypes::kMostKept;
        const QByteArrayList read{"text/plain;charset=utf-8", "text/html", "x-kde-passwordManagerHint",
                                  "application/x-nspasteboard-concealed-type", "UTF8_STRING", "STRING", "TARGETS"};

        QTest::newRow("a few, one named twice") << QByteArrayList{"text/html", "text/plain", "text/html", "image/png"}
                                                << QByteArrayList{"text/html", "text/plain", "image/png"} << qsizetype(0);
        QTest::newRow("all up to the bound") << numbered(1, most) << numbered(1, most) << qsizetype(0);
        QTest::newRow("past the bound") << numbered(1, most + 5) << numbered(1, most) << qsizetype(5);
        QTest::newRow("the types a copy is read by, past the bound")
            << numbered(1, most + 200) + read + QByteArrayList{"text/html;charset=utf-8", "text/plain-like"}
            << numbered(1, most) + read << qsizetype(202);
        QTest::newRow("a read type named again past the bound")
            << numbered(1, most) + QByteArrayList{"text/plain", "text/plain", "text/plain"}
            << numbered(1, most) + QByteArrayList{"text/plain"} << qsizetype(0);
        QTest::newRow("a kept type named again past the bound")
            << numbered(1, most) + QByteArrayList{"type-5", "type-1"} << numbered(1, most) << qsizetype(0);
        QTest::newRow("ten thousand before the text")
            << numbered(1, 10000) + QByteArrayList{"text/plain"} << numbered(1, most) + QByteArrayList{"text/plain"}
            << qsizetype(10000 - most);
    }

    void keepsWithinTheBound()
    {
        QFETCH(QByteArrayList, offered);
        QFETCH(QByteArrayList, kept);
        QFETCH(qsizetype, dropped);
        OfferedTypes types;
        for (const QByteArray &type : std::as_const(offered))
            types.add(type);
        QCOMPARE(types.kept(), kept);
        QCOMPARE(types.dropped(), dropped);
        QCOMPARE(types.offered(), offered.size());
    }
};

QTEST_GUILESS_MAIN(TestOfferedTypes)
#include "tst_offered_types.moc"
