// SPDX-License-Identifier: MIT
#include "services/analytics.h"

#include "analytics_client/analytics_client.h"
#include "core/next_turn.h"
#include "core/plugin_registry.h"
#include "core/spawn.h"

namespace fennory {

QString toString(AnalyticsEventType event)
{
    const char *name = "";
    switch (event) {
    case AnalyticsEventType::clipboard_cleaned: name = "clipboard_cleaned"; break;
    case AnalyticsEventType::distribution_dmg: name = "distribution_dmg"; break;
    case AnalyticsEventType::show_from_tray: name = "show_from_tray"; break;
    case AnalyticsEventType::hide_from_tray: name = "hide_from_tray"; break;
    case AnalyticsEventType::quit_from_tray: name = "quit_from_tray"; break;
    }
    return QStringLiteral("AnalyticsEventType.") + QLatin1String(name);
}

QCoro::Task<QString> Analytics::_enumToString(AnalyticsEventType event)
{
    co_await nextTurn();
    co_return toString(event).split(QLatin1Char('.')).at(1);
}

QCoro::Task<> Analytics::analyticsLogEvent(AnalyticsEventType event, QVariantMap parameters)
{
    const QString name = co_await _enumToString(event);
    spawn(platform<AnalyticsClient>().logEvent(name, parameters), "analytics client");
}

} // namespace fennory
