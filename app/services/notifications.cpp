// SPDX-License-Identifier: MIT
#include "services/notifications.h"

#include "core/debug_log.h"
#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "services/restore_point.h"
#include "services/setting_service.h"

#include <QCoreApplication>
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
    const QString title = QCoreApplication::translate("Notifications", "Fennory Activated");
    //: The count is the length of the copied text, as in "12 characters cleaned."
    const QString body = QCoreApplication::translate("Notifications", "%n characters cleaned.", nullptr, int(cleanedLength));
    if (!RestorePoint::instance().available()) {
        co_await localNotifications().post(nextNotificationId(), title, body);
        co_return;
    }
    NotificationAction restore{QCoreApplication::translate("Notifications", "Restore Formatting"),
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
    spawn(localNotifications().post(nextNotificationId(), QStringLiteral("Fennory"),
                                    QCoreApplication::translate("Notifications", "Notifications activated.")),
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
                                    //: %1 says what the desktop does not allow, as in "This desktop gives background programs no clipboard access".
                                    QCoreApplication::translate("Notifications", "%1: Fennory cannot clean copies made here.")
                                        .arg(problem)),
          "post notification");
}

QCoro::Task<> notifyStatusBarMissing()
{
    // Not preceded by clearing ours: that keeps one cleaning or update note on screen, and this
    // notice must not take away one that says the clipboard cannot be reached.
    spawn(localNotifications().post(nextNotificationId(), QStringLiteral("Fennory"),
                                    //: "Fennory --quit" is a command and stays as it is.
                                    QCoreApplication::translate("Notifications",
                                                                "No status bar shows Fennory's icon. Start Fennory again "
                                                                "to open its window, or run “Fennory --quit” to end it.")),
          "post notification");
    co_return;
}

} // namespace fennory
