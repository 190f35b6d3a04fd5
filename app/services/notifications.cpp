// SPDX-License-Identifier: MIT
#include "services/notifications.h"

#include "core/debug_log.h"
#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "services/restore_point.h"
#include "services/setting_service.h"

#include <QRandomGenerator>

namespace fennory {

LocalNotifications &localNotifications()
{
    return platform<LocalNotifications>();
}

int nextNotificationId()
{
    static QRandomGenerator rng = QRandomGenerator::securelySeeded();
    return static_cast<int>(rng.bounded(10000));
}

QCoro::Task<> notifyCleaned(qsizetype cleanedLength)
{
    const QString title = QStringLiteral("Fennory Activated");
    const QString body = QString::number(cleanedLength) + QStringLiteral(" characters cleaned.");
    if (!RestorePoint::instance().available()) {
        co_await localNotifications().post(nextNotificationId(), title, body);
        co_return;
    }
    NotificationAction restore{QStringLiteral("Restore Formatting"),
                               [] { spawn(restoreFormatting(), "Restore Formatting from the notification"); }};
    co_await localNotifications().postWithAction(nextNotificationId(), title, body, std::move(restore));
}

NotificationSettings initialisationSettings()
{
    return {};
}

QCoro::Task<> requestNotificationAccess(bool enable)
{
    if (!enable) {
        spawn(localNotifications().clearAll(), "clear notifications");
        co_return;
    }
    const std::optional<bool> granted = co_await localNotifications().requestPermission(initialisationSettings().permissions);
    const QString answer = granted ? (*granted ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null");
    debugLog(QStringLiteral("notification status: ") + answer);
    spawn(localNotifications().post(nextNotificationId(), QStringLiteral("Fennory"), QStringLiteral("Notifications activated.")),
          "post notification");
}

QCoro::Task<> notifyClipboardUnreachable(QString problem)
{
    const bool enabled = co_await settingNotification();
    if (!enabled)
        co_return;
    problem[0] = problem[0].toUpper();
    spawn(localNotifications().clearAll(), "clear notifications");
    spawn(localNotifications().post(nextNotificationId(), QStringLiteral("Fennory"),
                                    problem + QStringLiteral(": Fennory cannot clean copies made here.")),
          "post notification");
}

QCoro::Task<> notifyStatusBarMissing()
{
    // Not preceded by clearing ours: that keeps one cleaning or update note on screen, and this
    // notice must not take away one that says the clipboard cannot be reached.
    spawn(localNotifications().post(nextNotificationId(), QStringLiteral("Fennory"),
                                    QStringLiteral("No status bar shows Fennory's icon. Start Fennory again to open its "
                                                   "window, or run \u201cFennory --quit\u201d to end it.")),
          "post notification");
    co_return;
}

} // namespace fennory
