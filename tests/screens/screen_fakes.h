// SPDX-License-Identifier: MIT
#pragma once

#include "application_exit/application_exit.h"
#include "cloud/cloud_fakes.h"
#include "controllers/remoteconfig_controller.h"
#include "core/plugin_registry.h"
#include "core/next_turn.h"
#include "core/platform_error.h"
#include "status_bar/status_bar_service.h"
#include "support/fakes.h"
#include "url_opener/url_opener.h"

#include <QUrl>
#include <memory>

#include <QStringList>

// A status bar that only writes down what it was asked to do.
class RecordingStatusBar : public fennory::StatusBarService
{
public:
    QStringList calls;
    bool iconShown = false;

    void setWindowReceiver(std::shared_ptr<fennory::StatusBarWindowControl>) override {}
    void setStatusItemReceiver(std::shared_ptr<fennory::StatusItemReceiver>) override {}
    void setMenuReceiver(std::shared_ptr<fennory::StatusBarMenuReceiver>) override {}
    QCoro::Task<> announceWindowControl() override { co_return; }
    QCoro::Task<bool> createIcon(fennory::StatusIconOptions) override
    {
        calls.append(QStringLiteral("create icon"));
        iconShown = true;
        co_return true;
    }
    QCoro::Task<> removeIcon() override
    {
        calls.append(QStringLiteral("remove icon"));
        iconShown = false;
        co_return;
    }
    QCoro::Task<> buildMenu(int, QList<fennory::StatusBarMenuItem>) override
    {
        calls.append(QStringLiteral("build menu"));
        co_return;
    }
    QCoro::Task<> setMenuItemEnabled(int, int, bool) override { co_return; }
    QCoro::Task<> attachMenu(int) override
    {
        calls.append(QStringLiteral("attach menu"));
        co_return;
    }
    QCoro::Task<> popUpMenu() override { co_return; }
    QCoro::Task<> showWindow() override { co_return; }
    QCoro::Task<> hideWindow() override { co_return; }
    QCoro::Task<> closeWindow() override { co_return; }
    QCoro::Task<> setToolTip(QString) override { co_return; }
    fennory::StatusItemAction actionFor(const QString &) const override { return fennory::StatusItemAction::nothing; }
};

// Launch at login that answers on a later turn, as the real one does after reading its file.
class YieldingLaunchAtLogin : public FakeLaunchAtLogin
{
public:
    QCoro::Task<bool> isEnabled() override
    {
        co_await fennory::nextTurn();
        co_return co_await FakeLaunchAtLogin::isEnabled();
    }
};

// Application information whose answers the test hands out one request at a time: each request
// answers with what `info` held when it was made, once the test releases it.
class HeldAppInfo : public fennory::AppInfo
{
public:
    fennory::AppInformation info{QStringLiteral("Fennory"), QStringLiteral("1.2.0"), QStringLiteral("7")};
    QList<std::shared_ptr<Gate>> pending;

    QCoro::Task<fennory::AppInformation> information() override
    {
        const fennory::AppInformation answer = info;
        auto gate = std::make_shared<Gate>();
        gate->closed = true;
        pending.append(gate);
        co_await gate->pass();
        co_return fennory::AppInformation(answer);
    }

    void release(qsizetype request) { pending.at(request)->open(); }
};

// A URL opener that writes down what it was asked, in the shared call log.
class ScriptedUrlOpener : public fennory::UrlOpener
{
public:
    CallLog *log = nullptr;
    bool canOpenAnswer = true;
    bool openAnswer = true;
    bool failOpen = false;

    QCoro::Task<bool> canOpen(QUrl url) override
    {
        log->add(QStringLiteral("can open ") + url.toString());
        co_await fennory::nextTurn();
        co_return bool(canOpenAnswer);
    }
    QCoro::Task<bool> open(QUrl url) override
    {
        log->add(QStringLiteral("open ") + url.toString());
        co_await fennory::nextTurn();
        if (failOpen)
            throw fennory::PlatformError(QStringLiteral("open"), QStringLiteral("refused by the test"));
        co_return bool(openAnswer);
    }
};

class LoggedApplicationExit : public fennory::ApplicationExit
{
public:
    CallLog *log = nullptr;
    void request(const QString &method) override { log->add(QStringLiteral("exit ") + method); }
};

// The plugins the main window's content reaches, as fakes, registered in one go. Every test
// keeps one set and registers it again for a fresh start.
struct MainWindowFakes
{
    CallLog calls;
    std::shared_ptr<FakePreferencesStore> store = std::make_shared<FakePreferencesStore>();
    std::shared_ptr<fennory::AppInfo> appInfo = std::make_shared<FakeAppInfo>();
    std::shared_ptr<RecordingNotifications> notifications = std::make_shared<RecordingNotifications>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingRemoteConfig> remote = std::make_shared<RecordingRemoteConfig>();
    std::shared_ptr<ScriptedUrlOpener> opener = std::make_shared<ScriptedUrlOpener>();
    std::shared_ptr<LoggedApplicationExit> exit = std::make_shared<LoggedApplicationExit>();

    MainWindowFakes()
    {
        store->log = opener->log = exit->log = &calls;
        registerAll();
    }

    void registerAll()
    {
        auto &registry = fennory::PluginRegistry::instance();
        registry.clear();
        registry.add<fennory::PreferencesStore>(store);
        registry.add<fennory::LaunchAtLogin>(std::make_shared<FakeLaunchAtLogin>());
        registry.add<fennory::AppInfo>(appInfo);
        registry.add<fennory::LocalNotifications>(notifications);
        registry.add<fennory::AnalyticsClient>(analytics);
        registry.add<fennory::StatusBarService>(std::make_shared<RecordingStatusBar>());
        registry.add<fennory::RemoteConfig>(remote);
        registry.add<fennory::UrlOpener>(opener);
        registry.add<fennory::ApplicationExit>(exit);
        registry.add<fennory::NativeToolkit>(std::make_shared<FakeNativeToolkit>());
    }

    // What the remote configuration says is the newest build and where to get it.
    void publish(qint64 latestBuild, const QString &downloadUrl)
    {
        remote->ints[fennory::remote_key::latestVersion] = latestBuild;
        remote->strings[fennory::remote_key::downloadUrl] = downloadUrl;
    }
};
