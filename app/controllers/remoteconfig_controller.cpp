// SPDX-License-Identifier: MIT
#include "controllers/remoteconfig_controller.h"

#include "core/debug_log.h"
#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "remote_config/remote_config.h"

namespace fennory {

static QCoro::Task<> activateThenEnsureInitialized()
{
    RemoteConfig &config = platform<RemoteConfig>();
    co_await config.activate();
    co_await config.ensureInitialized();
}

QCoro::Task<bool> QmRemoteConfigService::init()
{
    RemoteConfig &config = platform<RemoteConfig>();
    const RemoteConfigSettings settings{std::chrono::seconds(10), std::chrono::seconds(43200)};
    co_await config.setConfigSettings(settings);
    // Named, not built inside the co_await: GCC 12 miscompiles an initializer list there.
    QVariantMap defaults;
    defaults.insert(remote_key::latestVersion, 0);
    co_await config.setDefaults(defaults);
    spawn(activateThenEnsureInitialized(), "remote config activate");
    co_return false;
}

QCoro::Task<> QmRemoteConfigService::fetchAndStore()
{
    debugLog(QStringLiteral("Remote config fetching for next time."));
    try {
        co_await platform<RemoteConfig>().fetch();
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("Remote config fetch failed: ") + QString::fromUtf8(error.what()));
    }
}

const Provider<qint64> latestVersionProvider{
    [](ProviderContainer &) { return platform<RemoteConfig>().getInt(remote_key::latestVersion); }};

const Provider<QString> downloadUrlProvider{
    [](ProviderContainer &) { return platform<RemoteConfig>().getString(remote_key::downloadUrl); }};

} // namespace fennory
