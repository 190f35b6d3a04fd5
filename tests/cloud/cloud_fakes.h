// SPDX-License-Identifier: MIT
#pragma once
// Recording fakes of the cloud plugins for logic tests. Header-only, so that tests outside this
// folder can use them with the test support library alone.

#include "cloud_core/cloud_core.h"
#include "core/platform_error.h"
#include "crash_reporting/crash_reporting.h"
#include "remote_config/remote_config.h"
#include "support/fakes.h"

class RecordingCloudCore : public fennory::CloudCore
{
public:
    CallLog *log = nullptr;
    bool failInitialise = false;
    std::optional<fennory::FirebaseOptions> initialised;

    QCoro::Task<> initializeApp(fennory::FirebaseOptions options) override
    {
        if (log)
            log->add(QStringLiteral("cloud initialise"));
        if (failInitialise)
            throw fennory::PlatformError(QStringLiteral("cloud initialise"), QStringLiteral("refused by the test"));
        initialised = options;
        co_return;
    }
    std::optional<fennory::FirebaseOptions> options() const override { return initialised; }
    QCoro::Task<fennory::InstallationAuth> installationAuth(fennory::Deadline) override
    {
        throw fennory::PlatformError(QStringLiteral("installation"), QStringLiteral("not in this test"));
        co_return {};
    }
};

class RecordingRemoteConfig : public fennory::RemoteConfig
{
public:
    CallLog *log = nullptr;
    bool failSettings = false;
    bool failDefaults = false;
    bool failFetch = false;
    Gate defaultsGate; // closed: setting the defaults waits until the test opens it
    Gate activateGate;
    Gate fetchGate;
    QMap<QString, qint64> ints;
    QMap<QString, QString> strings;

    QCoro::Task<> setConfigSettings(fennory::RemoteConfigSettings settings) override
    {
        record(QStringLiteral("remote settings %1 s/%2 s")
                   .arg(settings.fetchTimeout.count())
                   .arg(settings.minimumFetchInterval.count()));
        if (failSettings)
            throw fennory::PlatformError(QStringLiteral("remote settings"), QStringLiteral("refused by the test"));
        co_return;
    }
    QCoro::Task<> setDefaults(QVariantMap defaults) override
    {
        QStringList entries;
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            entries.append(it.key() + QLatin1Char('=') + it.value().toString());
        record(QStringLiteral("remote defaults ") + entries.join(QLatin1Char(',')));
        co_await defaultsGate.pass();
        if (failDefaults)
            throw fennory::PlatformError(QStringLiteral("remote defaults"), QStringLiteral("refused by the test"));
    }
    QCoro::Task<bool> activate() override
    {
        record(QStringLiteral("remote activate"));
        co_await activateGate.pass();
        co_return true;
    }
    QCoro::Task<> ensureInitialized() override
    {
        record(QStringLiteral("remote ensure initialised"));
        co_return;
    }
    QCoro::Task<> fetch() override
    {
        record(QStringLiteral("remote fetch"));
        co_await fetchGate.pass();
        if (failFetch)
            throw fennory::PlatformError(QStringLiteral("remote config fetch"), QStringLiteral("refused by the test"));
    }
    qint64 getInt(const QString &key) const override { return ints.value(key); }
    QString getString(const QString &key) const override { return strings.value(key); }

private:
    void record(const QString &call)
    {
        if (log)
            log->add(call);
    }
};

class RecordingCrashReporting : public fennory::CrashReporting
{
public:
    QStringList recorded;
    void recordFatalUiError(fennory::UiError error) override { recorded.append(error.description); }
};
