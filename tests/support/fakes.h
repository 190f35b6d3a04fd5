// SPDX-License-Identifier: MIT
#pragma once

#include "analytics_client/analytics_client.h"
#include "app_info/app_info.h"
#include "clipboard/clipboard_watcher.h"
#include "clipboard/rich_clipboard.h"
#include "core/clock.h"
#include "launch_at_login/launch_at_login.h"
#include "native_toolkit/native_toolkit.h"
#include "notifications/local_notifications.h"
#include "preferences/preferences_store.h"
#include "window_service/window_service.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// Something a fake can be told to wait for: its operations suspend until the test opens it.
class Gate : public QObject
{
    Q_OBJECT
public:
    bool closed = false;
    ~Gate() override { s_parked -= m_waiting; }
    QCoro::Task<> pass();
    void open();
    // Tasks held at any closed gate right now; those at a gate just opened no longer count,
    // even before they resume.
    static int parked() { return s_parked; }

Q_SIGNALS:
    void opened();

private:
    static inline int s_parked = 0;
    int m_waiting = 0;
};

// Runs the event loop until every task started with spawn() has finished or waits at a closed
// gate; false when that takes longer than `timeoutMs`.
bool waitForBackgroundWork(int timeoutMs = 5000);

// Time that moves only when the test moves it; its alarms ring, from the event loop, once
// advanceMilliseconds() has passed their time.
class FakeClock : public fennory::Clock
{
public:
    qint64 now = 1'700'000'000'000'000;
    qint64 nowMicroseconds() const override { return now; }
    qint64 monotonicMicroseconds() const override { return now; }
    std::unique_ptr<fennory::ClockAlarm> alarmAt(qint64 dueMicros) const override;
    void advanceMilliseconds(qint64 ms);
    // The time of the earliest alarm still waiting, if any.
    std::optional<qint64> nextAlarm() const;

private:
    mutable QList<QPointer<fennory::ClockAlarm>> m_alarms;
};

// Records every operation as one line, in the order the program made them; shared by the
// recording fakes so that tests can check the order across facilities.
class CallLog
{
public:
    QStringList calls;
    void add(const QString &call) { calls.append(call); }
};

// The clipboard as the cleaner sees it. Every copy and every write is a new ownership with its
// own change id; reads name the change they are about and find it superseded once another
// change has happened.
class FakeRichClipboard : public fennory::RichClipboard
{
public:
    fennory::ClipboardSnapshot content;
    quint64 changeId = 0;
    bool ownedByUs = false; // the latest change is our own write
    QStringList writes;
    bool failReads = false;
    bool failWrites = false;
    bool refuseWrites = false; // writes answer that they did not take effect
    Gate readGate; // closed: reads wait until the test opens it
    Gate writeGate; // closed: writes wait, before they take the clipboard, until the test opens it
    // Set: a read returns the copy it began on even when a newer copy came meanwhile, as an X11
    // program serves its own earlier copy; unset: such a read finds the clipboard changed.
    bool readsFinishOnTheirCopy = false;
    std::function<void()> onWrite; // what a write sets off, such as the watcher's queued report
    CallLog *log = nullptr;

    // The application the reports name as the copier; empty where the desktop does not tell.
    QString copier;
    // The content a user copy leaves behind.
    void copy(const QString &text, const std::optional<QString> &html = QStringLiteral("<b>rich</b>"));
    void copyImage();
    // Text and nothing else, as a program that copies plain text leaves it.
    void copyTextOnly(const QString &text);
    // The report of the latest change, made at `reportedAt`; with `knownOrigin` false, as a
    // platform that cannot tell who owns the clipboard would report it.
    fennory::ClipboardChange latestChange(qint64 reportedAt, bool knownOrigin = true) const;

    QCoro::Task<std::optional<fennory::ClipboardSnapshot>> read(fennory::ClipboardChange change) override;
    QCoro::Task<bool> writePlainText(QString text, quint64 replacing) override;
    QCoro::Task<bool> restore(QString text, QList<fennory::ClipboardFormat> formats, quint64 replacing) override;
    // What each restore put back.
    QList<fennory::ClipboardSnapshot> restores;
};

class FakePreferencesStore : public fennory::PreferencesStore
{
public:
    QMap<QString, QVariant> values;
    bool failReads = false;
    bool failWrites = false;
    bool refuseWrites = false; // the disk says no: writes answer false
    bool yieldEachCall = false; // every call finishes on a later turn of the event loop
    Gate boolReadGate; // closed: boolean reads wait until the test opens it
    QString boolReadGateKey; // set: only reads of this key wait at the gate
    int loads = 0;
    CallLog *log = nullptr;

    QCoro::Task<> load() override;
    QCoro::Task<std::optional<bool>> readBool(QString key) override;
    QCoro::Task<std::optional<qint64>> readInt(QString key) override;
    QCoro::Task<bool> writeBool(QString key, bool value) override;
    QCoro::Task<bool> writeInt(QString key, qint64 value) override;
    QCoro::Task<std::optional<QStringList>> readStringList(QString key) override;
    QCoro::Task<bool> writeStringList(QString key, QStringList value) override;

private:
    QCoro::Task<> beforeCall(const QString &call, bool fail);
};

class RecordingNotifications : public fennory::LocalNotifications
{
public:
    struct Post
    {
        int id;
        QString title;
        QString body;
        QString actionLabel; // empty: no action offered
    };
    QList<Post> posts;
    // The action of each post that offered one, in the order posted.
    QList<fennory::NotificationAction> actions;
    std::optional<bool> permissionAnswer = true;
    bool failPermission = false;
    CallLog *log = nullptr;

    QCoro::Task<> initialise(fennory::NotificationSettings settings) override;
    QCoro::Task<std::optional<bool>> requestPermission(fennory::NotificationPermissions permissions) override;
    QCoro::Task<> post(int id, QString title, QString body) override;
    QCoro::Task<> postWithAction(int id, QString title, QString body, fennory::NotificationAction action) override;
    QCoro::Task<> clearAll() override;

private:
    void record(const QString &call) { if (log) log->add(call); }
};

class RecordingAnalytics : public fennory::AnalyticsClient
{
public:
    QStringList names;
    QList<QVariantMap> parameters;
    CallLog *log = nullptr;
    QCoro::Task<> logEvent(QString name, QVariantMap parameters) override;
};

class FakeAppInfo : public fennory::AppInfo
{
public:
    fennory::AppInformation info{QStringLiteral("Fennory"), QStringLiteral("1.2.0"), QStringLiteral("7")};
    QCoro::Task<fennory::AppInformation> information() override;
};

// A desktop that stays light and never changes its appearance.
class FakeNativeToolkit : public fennory::NativeToolkit
{
public:
    QCoro::Task<fennory::Appearance> appearance() override { co_return fennory::Appearance::light; }
    QCoro::Task<> followAppearance(std::function<void(fennory::Appearance)>) override { co_return; }
};

class FakeLaunchAtLogin : public fennory::LaunchAtLogin
{
public:
    fennory::LaunchConfiguration configuration;
    bool enabled = false;
    bool failEnable = false;
    QCoro::Task<bool> isEnabled() override;
    void configure(const fennory::LaunchConfiguration &value) override { configuration = value; }
    QCoro::Task<> enable() override;
    QCoro::Task<> disable() override;
};

class RecordingWindowService : public fennory::WindowService
{
public:
    CallLog *log = nullptr;
    bool failInitialise = false;
    std::optional<fennory::WindowOptions> readyOptions;
    std::function<QCoro::Task<>()> onReady;

    QCoro::Task<> initialise() override;
    QCoro::Task<> hide() override;
    QCoro::Task<> show() override;
    QCoro::Task<> focus() override;
    // Keeps the callback; the test decides when the window is ready by calling it.
    QCoro::Task<> waitUntilReadyToShow(fennory::WindowOptions options, std::function<QCoro::Task<>()> ready) override;

private:
    void record(const QString &call) { if (log) log->add(call); }
};

class FakeClipboardWatcher : public fennory::ClipboardWatcher
{
public:
    QList<fennory::ClipboardListener *> listeners;
    bool started = false;
    bool namesCopiers = false; // reports say which application copied
    CallLog *log = nullptr;
    std::optional<QString> applicationIdentityProblem() const override
    {
        return namesCopiers ? std::nullopt : ClipboardWatcher::applicationIdentityProblem();
    }
    void addListener(fennory::ClipboardListener *listener) override;
    void removeListener(fennory::ClipboardListener *listener) override;
    QCoro::Task<> start() override;
    QCoro::Task<> stop() override;
};
