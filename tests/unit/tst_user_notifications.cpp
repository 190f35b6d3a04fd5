// SPDX-License-Identifier: MIT
// Notifications through the user-notification centre: answers that arrive on the centre's own
// thread, failures, a centre that never answers, the order of clears and posts, and a process
// without a centre. A fake centre stands in for UNUserNotificationCenter.
#include "user_notifications.h"

#include "core/platform_error.h"
#include "core/spawn.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QThread>
#include <QtTest>

#include <thread>

using namespace fennory;

namespace {

// How the fake centre answers.
enum class Reply { onItsThread, never };

struct CentreRecord
{
    QStringList calls;
    NotificationPresentation presentation;
    NotificationPermissions permissions;
    Reply reply = Reply::onItsThread;
    bool granted = true;
    NotificationCenter::Failure failure;
};

class FakeCentre : public NotificationCenter
{
public:
    explicit FakeCentre(std::shared_ptr<CentreRecord> record)
        : m_record(std::move(record))
    {
    }

    void presentInForeground(NotificationPresentation presentation) override
    {
        m_record->calls.append(QStringLiteral("present"));
        m_record->presentation = presentation;
    }
    void requestAuthorization(NotificationPermissions permissions,
                              std::function<void(bool, Failure)> answered) override
    {
        m_record->calls.append(QStringLiteral("authorize"));
        m_record->permissions = permissions;
        answer([answered, granted = m_record->granted, failure = m_record->failure] { answered(granted, failure); });
    }
    void add(QString identifier, QString title, QString body, std::function<void(Failure)> added) override
    {
        m_record->calls.append(QStringLiteral("add %1 %2|%3").arg(identifier, title, body));
        answer([added, failure = m_record->failure] { added(failure); });
    }
    void removeAllDelivered() override { m_record->calls.append(QStringLiteral("remove delivered")); }
    void removeAllPending() override { m_record->calls.append(QStringLiteral("remove pending")); }

private:
    // The centre answers from a thread of its own, or lets go of the callback unanswered.
    void answer(std::function<void()> callback)
    {
        if (m_record->reply == Reply::onItsThread)
            std::thread(std::move(callback)).detach();
    }

    std::shared_ptr<CentreRecord> m_record;
};

} // namespace

class TestUserNotifications : public QObject
{
    Q_OBJECT

    std::shared_ptr<CentreRecord> m_record;
    std::unique_ptr<UserNotifications> m_notifications;

    // The answer, and the thread the caller went on in after it.
    std::pair<std::optional<bool>, QThread *> askPermission()
    {
        QThread *resumedOn = nullptr;
        auto asking = [&]() -> QCoro::Task<std::optional<bool>> {
            const std::optional<bool> answer = co_await m_notifications->requestPermission({});
            resumedOn = QThread::currentThread();
            co_return answer;
        };
        const std::optional<bool> answer = runTask(asking());
        return {answer, resumedOn};
    }

private Q_SLOTS:
    void init()
    {
        m_record = std::make_shared<CentreRecord>();
        m_notifications = std::make_unique<UserNotifications>(std::make_unique<FakeCentre>(m_record));
    }

    void permissionAnswerComesBackToTheEventLoop_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::newRow("granted") << true;
        QTest::newRow("refused") << false;
    }

    void permissionAnswerComesBackToTheEventLoop()
    {
        QFETCH(bool, granted);
        m_record->granted = granted;
        const auto [answer, resumedOn] = askPermission();
        QCOMPARE(answer, std::optional<bool>(granted));
        QVERIFY2(resumedOn == QThread::currentThread(), "resumed on the centre's thread");
        QCOMPARE(m_record->calls, QStringList{QStringLiteral("authorize")});
    }

    void failedOrUnansweredRequestThrows_data()
    {
        QTest::addColumn<int>("reply");
        QTest::addColumn<QString>("reason");
        QTest::newRow("failed") << int(Reply::onItsThread) << QStringLiteral("Notifications are not allowed");
        QTest::newRow("never answered") << int(Reply::never) << QStringLiteral("the notification centre gave no answer");
    }

    void failedOrUnansweredRequestThrows()
    {
        QFETCH(int, reply);
        QFETCH(QString, reason);
        m_record->reply = Reply(reply);
        if (m_record->reply == Reply::onItsThread)
            m_record->failure = reason;
        try {
            runTask(m_notifications->requestPermission({}));
            QFAIL("the request did not fail");
        } catch (const PlatformError &error) {
            QCOMPARE(error.reason(), reason);
        }
    }

    void initialiseSetsThePresentationAndAsks()
    {
        NotificationSettings settings;
        settings.presentation.sound = false;
        settings.permissions.alert = true;
        runTask(m_notifications->initialise(settings));
        QCOMPARE(m_record->calls, (QStringList{QStringLiteral("present"), QStringLiteral("authorize")}));
        QCOMPARE(m_record->presentation.sound, false);
        QCOMPARE(m_record->presentation.banner, true);
        QCOMPARE(m_record->permissions.alert, true);
        QCOMPARE(m_record->permissions.badge, true);
    }

    void clearThenPostReachTheCentreInOrder()
    {
        // Neither awaited, as the cleaner sends them.
        spawn(m_notifications->clearAll(), "clear");
        spawn(m_notifications->post(7, QStringLiteral("Fennory Activated"), QStringLiteral("5 characters cleaned.")), "post");
        QCOMPARE(m_record->calls, (QStringList{QStringLiteral("remove delivered"), QStringLiteral("remove pending"),
                                               QStringLiteral("add 7 Fennory Activated|5 characters cleaned.")}));
        QTRY_COMPARE(spawnedTasksRunning(), 0);
    }

    void failedPostIsLogged()
    {
        m_record->failure = QStringLiteral("Notifications are not allowed");
        LogCapture log;
        runTask(m_notifications->post(42, QStringLiteral("Fennory"), QStringLiteral("Notifications activated.")));
        QCOMPARE(log.count(QStringLiteral("could not post notification 42: Notifications are not allowed")), 1);
    }

    void withoutACentreNothingIsAsked()
    {
        UserNotifications notifications(nullptr);
        QCOMPARE(runTask(notifications.requestPermission({})), std::optional<bool>());
        runTask(notifications.initialise({}));
        runTask(notifications.post(1, QStringLiteral("Fennory"), QStringLiteral("Notifications activated.")));
        runTask(notifications.clearAll());
    }
};

QTEST_GUILESS_MAIN(TestUserNotifications)
#include "tst_user_notifications.moc"
