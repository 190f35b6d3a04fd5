// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

namespace fennory {

// The closed set of usage events; each goes out under its own name.
enum class AnalyticsEventType { clipboard_cleaned, distribution_dmg, show_from_tray, hide_from_tray, quit_from_tray };

// "AnalyticsEventType." followed by the value's name.
QString toString(AnalyticsEventType event);

class Analytics
{
public:
    Analytics() = delete;

    // Hands the event to the analytics client. Callers start it with spawn and never wait;
    // the client gets the event on a later turn of the event loop.
    static QCoro::Task<> analyticsLogEvent(AnalyticsEventType event, QVariantMap parameters = {});

private:
    static QCoro::Task<QString> _enumToString(AnalyticsEventType event);
};

} // namespace fennory
