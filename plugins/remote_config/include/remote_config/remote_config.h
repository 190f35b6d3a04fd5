// SPDX-License-Identifier: MIT
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>
#include <chrono>

namespace fennory {

// Unless set, what the service's own clients use.
struct RemoteConfigSettings
{
    // The whole fetch, installation calls and retries included, gives up after this.
    std::chrono::seconds fetchTimeout{60};
    // A fetch within this time of the last successful one is answered from what is held.
    std::chrono::seconds minimumFetchInterval{43200};
};

// The remote configuration of the default cloud application. Values fetched are kept apart
// from the active ones until activate; both persist between runs.
class RemoteConfig
{
public:
    virtual ~RemoteConfig() = default;

    virtual QCoro::Task<> setConfigSettings(RemoteConfigSettings settings) = 0;
    // Values the active ones fall back to, by key.
    virtual QCoro::Task<> setDefaults(QVariantMap defaults) = 0;
    // Makes the last fetched values active; true when there were fetched values to activate.
    virtual QCoro::Task<bool> activate() = 0;
    // Completes once the values held from earlier runs are loaded.
    virtual QCoro::Task<> ensureInitialized() = 0;
    // Fetches the values from the cloud without activating them. A failure (time-out, an error
    // answer, a malformed one) fails the task and changes nothing held.
    virtual QCoro::Task<> fetch() = 0;

    // The active values merged with the defaults; reads never wait. An integer is read only
    // when its whole text is an optional sign and decimal digits, else it is 0; a key neither
    // active nor defaulted reads 0 or the empty string.
    virtual qint64 getInt(const QString &key) const = 0;
    virtual QString getString(const QString &key) const = 0;
};

} // namespace fennory
