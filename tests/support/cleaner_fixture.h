// SPDX-License-Identifier: MIT
#pragma once

#include "core/plugin_registry.h"
#include "services/cleaner.h"
#include "services/restore_point.h"
#include "services/setting_service.h"
#include "support/fakes.h"

#include <QObject>
#include <memory>

// What a test of the cleaning logic starts from: fresh fakes for everything the cleaner reaches,
// registered by their interfaces in an emptied registry, and the cleaner's state reset. A test
// class derives from it and calls setUpCleaner() from its init().
class CleanerFixture : public QObject
{
protected:
    std::shared_ptr<FakeClock> m_clock;
    std::shared_ptr<FakeRichClipboard> m_clipboard;
    std::shared_ptr<FakePreferencesStore> m_store;
    std::shared_ptr<RecordingNotifications> m_notifications;
    std::shared_ptr<RecordingAnalytics> m_analytics;

    void setUpCleaner()
    {
        auto &registry = fennory::PluginRegistry::instance();
        registry.clear();
        m_clock = std::make_shared<FakeClock>();
        m_clipboard = std::make_shared<FakeRichClipboard>();
        m_store = std::make_shared<FakePreferencesStore>();
        m_notifications = std::make_shared<RecordingNotifications>();
        m_analytics = std::make_shared<RecordingAnalytics>();
        registry.add<fennory::Clock>(m_clock);
        registry.add<fennory::RichClipboard>(m_clipboard);
        registry.add<fennory::PreferencesStore>(m_store);
        registry.add<fennory::LocalNotifications>(m_notifications);
        registry.add<fennory::AnalyticsClient>(m_analytics);
        fennory::cleanerState() = {};
        fennory::RestorePoint::instance().forget();
    }

    qint64 totalChars() const { return m_store->values.value(fennory::preference::totalChars).toLongLong(); }
};
