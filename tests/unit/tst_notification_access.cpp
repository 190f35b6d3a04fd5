// SPDX-License-Identifier: MIT
// Asking for notification permission, and the identifiers notifications get.
#include "core/plugin_registry.h"
#include "core/platform_error.h"
#include "services/notifications.h"
#include "support/fakes.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QtTest>

using namespace fennory;

class TestNotificationAccess : public QObject
{
    Q_OBJECT

    std::shared_ptr<RecordingNotifications> m_notifications;
    CallLog m_calls;

private Q_SLOTS:
    void init()
    {
        auto &registry = PluginRegistry::instance();
        registry.clear();
        m_calls = {};
        m_notifications = std::make_shared<RecordingNotifications>();
        m_notifications->log = &m_calls;
        registry.add<LocalNotifications>(m_notifications);
    }

    void turningOnConfirmsWhateverTheAnswer_data()
    {
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::addColumn<QString>("line");
        QTest::newRow("granted") << std::optional<bool>(true) << QStringLiteral("notification status: true");
        QTest::newRow("refused") << std::optional<bool>(false) << QStringLiteral("notification status: false");
        QTest::newRow("no answer") << std::optional<bool>() << QStringLiteral("notification status: null");
    }

    void turningOnConfirmsWhateverTheAnswer()
    {
        QFETCH(std::optional<bool>, answer);
        QFETCH(QString, line);
        LogCapture log;
        m_notifications->permissionAnswer = answer;
        runTask(requestNotificationAccess(true));
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(log.count(line), 1);
        // No clear-all before the confirmation.
        QCOMPARE(m_calls.calls, (QStringList{QStringLiteral("permission request"),
                                             QStringLiteral("post Fennory | Notifications activated.")}));
    }

    void turningOffClearsAndPostsNothing()
    {
        runTask(requestNotificationAccess(false));
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(m_calls.calls, QStringList{QStringLiteral("clear all")});
    }

    void failedRequestPostsNoConfirmation()
    {
        m_notifications->failPermission = true;
        QVERIFY_THROWS_EXCEPTION(PlatformError, runTask(requestNotificationAccess(true)));
        QVERIFY(m_notifications->posts.isEmpty());
    }

    void identifiersStayInRange()
    {
        QSet<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int id = nextNotificationId();
            QVERIFY2(id >= 0 && id <= 9999, qPrintable(QString::number(id)));
            seen.insert(id);
        }
        // A generator stuck on one value would still be "in range".
        QVERIFY(seen.size() > 1000);
    }
};

QTEST_GUILESS_MAIN(TestNotificationAccess)
#include "tst_notification_access.moc"
