// SPDX-License-Identifier: MIT
// Cleanings counted into a real preferences file while their writes are still on the way.
#include "core/plugin_registry.h"
#include "core/xdg_paths.h"
#include "services/cleaner.h"
#include "services/setting_service.h"
#include "settings_preferences_store.h"
#include "support/fakes.h"
#include "support/run_task.h"

#include <QtTest>

#include <vector>

using namespace fennory;

class TestCountingOnDisk : public QObject
{
    Q_OBJECT
    std::shared_ptr<FakeRichClipboard> m_clipboard;


    // An INI file in the test's own folder, on every platform: the Mac's native store would be
    // the user's own defaults.
    static std::shared_ptr<SettingsPreferencesStore> openFile()
    {
        return std::make_shared<SettingsPreferencesStore>(configHome() + QStringLiteral("/fennory/settings.ini"),
                                                          QSettings::IniFormat);
    }

private Q_SLOTS:
    void init()
    {
        auto &registry = PluginRegistry::instance();
        registry.clear();
        registry.add<Clock>(std::make_shared<FakeClock>());
        m_clipboard = std::make_shared<FakeRichClipboard>();
        registry.add<RichClipboard>(m_clipboard);
        registry.add<LocalNotifications>(std::make_shared<RecordingNotifications>());
        registry.add<AnalyticsClient>(std::make_shared<RecordingAnalytics>());
        cleanerState() = {};
    }

    void overlappingCleaningsAddUp()
    {
        auto store = openFile();
        PluginRegistry::instance().add<PreferencesStore>(store);
        runTask(store->load());
        QVERIFY(runTask(store->writeInt(preference::totalChars, 1000)));

        // Each cleaning reads the total and writes it back; the second reads while the first
        // one's write is still queued.
        cleanerState().tries = 2;
        std::vector<QCoro::Task<bool>> cleanings;
        for (const QString &text : {QStringLiteral("twelve chars"), QStringLiteral("seven c"), QStringLiteral("abc")})
            cleanings.push_back(handleClipboard(ClipboardSnapshot{text, 20}, store.get(), 2, 0, m_clipboard->changeId));
        for (auto &cleaning : cleanings)
            QVERIFY(runTask(std::move(cleaning)));
        QVERIFY(waitForBackgroundWork());
        QCOMPARE(runTask(getTotalChars()), qint64(1000 + 12 + 7 + 3));

        PluginRegistry::instance().clear();
        store.reset();
        QCOMPARE(runTask(openFile()->readInt(preference::totalChars)),
                 std::optional<qint64>(1022));
    }
};

QTEST_GUILESS_MAIN(TestCountingOnDisk)
#include "tst_counting_on_disk.moc"
