// SPDX-License-Identifier: MIT
// Analytics events reach the client under their bare names, after their caller has moved on.
#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "services/analytics.h"
#include "support/fakes.h"
#include "support/run_task.h"

#include <QtTest>

using namespace fennory;

class TestAnalytics : public QObject
{
    Q_OBJECT

    std::shared_ptr<RecordingAnalytics> m_client;

private Q_SLOTS:
    void init()
    {
        PluginRegistry::instance().clear();
        m_client = std::make_shared<RecordingAnalytics>();
        PluginRegistry::instance().add<AnalyticsClient>(m_client);
    }

    void sentUnderItsBareName_data()
    {
        QTest::addColumn<AnalyticsEventType>("event");
        QTest::addColumn<QString>("name");
        QTest::newRow("clipboard_cleaned") << AnalyticsEventType::clipboard_cleaned << QStringLiteral("clipboard_cleaned");
        QTest::newRow("distribution_dmg") << AnalyticsEventType::distribution_dmg << QStringLiteral("distribution_dmg");
        QTest::newRow("show_from_tray") << AnalyticsEventType::show_from_tray << QStringLiteral("show_from_tray");
        QTest::newRow("hide_from_tray") << AnalyticsEventType::hide_from_tray << QStringLiteral("hide_from_tray");
        QTest::newRow("quit_from_tray") << AnalyticsEventType::quit_from_tray << QStringLiteral("quit_from_tray");
    }

    void sentUnderItsBareName()
    {
        QFETCH(AnalyticsEventType, event);
        QFETCH(QString, name);
        QCOMPARE(toString(event), QStringLiteral("AnalyticsEventType.") + name);
        runTask(Analytics::analyticsLogEvent(event));
        QCOMPARE(m_client->names, QStringList{name});
        QCOMPARE(m_client->parameters, QList<QVariantMap>{QVariantMap()});
    }

    void reachesTheClientOnALaterTurn()
    {
        spawn(Analytics::analyticsLogEvent(AnalyticsEventType::quit_from_tray), "analytics");
        // Whatever the caller does right after the call happens before the client hears of it.
        QVERIFY(m_client->names.isEmpty());
        QTRY_COMPARE(m_client->names, QStringList{QStringLiteral("quit_from_tray")});
    }
};

QTEST_GUILESS_MAIN(TestAnalytics)
#include "tst_analytics.moc"
