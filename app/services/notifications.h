// SPDX-License-Identifier: MIT
#pragma once

#include "notifications/local_notifications.h"

namespace fennory {

// The process-wide handle of the desktop's notification service.
LocalNotifications &localNotifications();

// A fresh notification identifier, 0 to 9999, drawn from one process-wide generator seeded
// from the system's entropy. Repeats are allowed.
int nextNotificationId();

// The note after a cleaning of `cleanedLength` characters; while the cleaning can be undone, it
// offers "Restore Formatting" where the notification server shows actions.
QCoro::Task<> notifyCleaned(qsizetype cleanedLength);

// What start-up hands to the service's initialisation.
NotificationSettings initialisationSettings();

// On: asks for permission, logs the answer and posts the confirmation whatever it is.
// Off: withdraws every notification of ours and completes at once.
QCoro::Task<> requestNotificationAccess(bool enable);

// When notifications are on: tells the user that Fennory sees no copies made on this desktop,
// `problem` saying why.
QCoro::Task<> notifyClipboardUnreachable(QString problem);

// Tells the user that no status bar shows Fennory's icon, and how to reach Fennory without it.
// Posted whatever the "notification" setting, which is about cleanings: without it the user
// would not know that Fennory runs at all.
QCoro::Task<> notifyStatusBarMissing();

} // namespace fennory
