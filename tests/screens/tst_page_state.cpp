// SPDX-License-Identifier: MIT
#include "controllers/page_controller.h"

#include <QSignalSpy>
#include <QTest>

using namespace fennory;

Q_DECLARE_METATYPE(QList<int>)

class TestPageState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newProcessOpensOnAbout()
    {
        ProviderContainer container;
        QCOMPARE(container.read(pageProvider)->state().page, 0);
    }

    void everyReaderSharesOneNotifier()
    {
        ProviderContainer container;
        ProviderContainer other;
        const auto notifier = container.read(pageProvider);
        notifier->changePage(1);
        QCOMPARE(container.read(pageProvider).get(), notifier.get());
        QCOMPARE(container.read(pageProvider)->state().page, 1);
        // Another run of the program starts again on About.
        QCOMPARE(other.read(pageProvider)->state().page, 0);
    }

    void everyChangeNotifies_data()
    {
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("to settings") << QList<int>{1};
        QTest::newRow("settings twice") << QList<int>{1, 1};
        QTest::newRow("about while on about") << QList<int>{0};
        QTest::newRow("back and forth") << QList<int>{1, 0, 0, 1};
    }

    void everyChangeNotifies()
    {
        QFETCH(QList<int>, pages);
        ProviderContainer container;
        const auto notifier = container.read(pageProvider);
        QSignalSpy spy(notifier.get(), &PageNotifier::changed);
        for (int page : pages)
            notifier->changePage(page);
        QCOMPARE(spy.size(), pages.size());
        for (qsizetype i = 0; i < pages.size(); ++i)
            QCOMPARE(spy.at(i).at(0).value<Pages>().page, pages.at(i));
        QCOMPARE(notifier->state().page, pages.constLast());
    }
};

QTEST_GUILESS_MAIN(TestPageState)
#include "tst_page_state.moc"
