// SPDX-License-Identifier: MIT
#include "user_notifications.h"

#include "core/debug_log.h"
#include "core/platform_error.h"

#include <QCoroFuture>
#include <QPromise>

namespace fennory {

namespace {

// Carries one answer from the centre's thread to the event loop. A centre that lets go of its
// callback without calling it still ends the wait, with `unanswered`.
template<typename T>
class Answer
{
public:
    explicit Answer(T unanswered)
        : m_unanswered(std::move(unanswered))
    {
        m_promise.start();
    }
    ~Answer() { give(std::move(m_unanswered)); }
    Answer(const Answer &) = delete;
    Answer &operator=(const Answer &) = delete;

    QFuture<T> future() { return m_promise.future(); }
    void give(T value)
    {
        if (m_given)
            return;
        m_given = true;
        m_promise.addResult(std::move(value));
        m_promise.finish();
    }

private:
    QPromise<T> m_promise;
    T m_unanswered;
    bool m_given = false;
};

const QString kNoAnswer = QStringLiteral("the notification centre gave no answer");

} // namespace

UserNotifications::UserNotifications(std::unique_ptr<NotificationCenter> center)
    : m_center(std::move(center))
{
    if (!m_center)
        qCInfo(lcPlatform) << "no user-notification centre outside an application bundle; notifications are off";
}

QCoro::Task<UserNotifications::Authorization> UserNotifications::authorize(NotificationPermissions permissions)
{
    auto answer = std::make_shared<Answer<Authorization>>(Authorization{false, kNoAnswer});
    QFuture<Authorization> answered = answer->future();
    m_center->requestAuthorization(permissions, [answer](bool granted, NotificationCenter::Failure failure) {
        answer->give(Authorization{granted, std::move(failure)});
    });
    answer.reset();
    // Resumes on this thread, whichever thread the centre answered on.
    co_return co_await answered;
}

QCoro::Task<> UserNotifications::initialise(NotificationSettings settings)
{
    if (!m_center)
        co_return;
    m_center->presentInForeground(settings.presentation);
    const Authorization answer = co_await authorize(settings.permissions);
    if (answer.failure)
        qCWarning(lcPlatform).noquote() << "could not ask for notification permission:" << *answer.failure;
    else
        qCInfo(lcPlatform) << "notification permission granted:" << answer.granted;
}

QCoro::Task<std::optional<bool>> UserNotifications::requestPermission(NotificationPermissions permissions)
{
    if (!m_center)
        co_return std::nullopt;
    const Authorization answer = co_await authorize(permissions);
    if (answer.failure)
        throw PlatformError(QStringLiteral("request notification permission"), *answer.failure);
    co_return answer.granted;
}

QCoro::Task<> UserNotifications::post(int id, QString title, QString body)
{
    if (!m_center)
        co_return;
    auto answer = std::make_shared<Answer<NotificationCenter::Failure>>(kNoAnswer);
    QFuture<NotificationCenter::Failure> added = answer->future();
    m_center->add(QString::number(id), title, body,
                  [answer](NotificationCenter::Failure failure) { answer->give(std::move(failure)); });
    answer.reset();
    if (const NotificationCenter::Failure failure = co_await added)
        qCWarning(lcPlatform).noquote() << QStringLiteral("could not post notification %1: %2").arg(id).arg(*failure);
}

QCoro::Task<> UserNotifications::clearAll()
{
    if (m_center) {
        m_center->removeAllDelivered();
        m_center->removeAllPending();
    }
    co_return;
}

} // namespace fennory
