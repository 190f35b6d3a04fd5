// SPDX-License-Identifier: MIT
#pragma once

#include "application_exit/application_exit.h"
#include "status_bar/status_bar_service.h"
#include "support/fakes.h"

#include <QMap>
#include <optional>

// A call log that can also mark the turn of the event loop after each call: work a call leaves
// for a later turn (a spawned analytics event) lands among those marks, next to the mark of the
// call it was started after.
class TurnLog : public CallLog
{
public:
    bool markTurns = false;
    void record(const QString &call);
};

// Debug-log lines written while it lives go into `log` as "log: <line>".
class DebugLinesInto
{
public:
    explicit DebugLinesInto(TurnLog *log);
    ~DebugLinesInto();
    DebugLinesInto(const DebugLinesInto &) = delete;
    DebugLinesInto &operator=(const DebugLinesInto &) = delete;
};

class RecordingApplicationExit : public fennory::ApplicationExit
{
public:
    QStringList requests;
    TurnLog *log = nullptr;
    void request(const QString &method) override;
};

// A status bar that records every call, keeps every receiver it was given and delivers to the
// latest of each kind, as the service does.
class RecordingStatusBar : public fennory::StatusBarService
{
public:
    QStringList calls;
    TurnLog *log = nullptr;

    bool iconAnswer = true;
    QString failAt; // the call that throws, such as "build menu"
    QString holdAt; // the call that waits until `held` opens
    Gate held;
    // Closed: the calls nobody should wait for (announce, remove, pop up, show, hide, close)
    // wait until it opens.
    Gate unawaited;

    QList<std::shared_ptr<fennory::StatusBarWindowControl>> windowReceivers;
    QList<std::shared_ptr<fennory::StatusItemReceiver>> statusItemReceivers;
    QList<std::shared_ptr<fennory::StatusBarMenuReceiver>> menuReceivers;
    QList<fennory::StatusIconOptions> icons;
    QMap<int, QList<fennory::StatusBarMenuItem>> menus;
    QList<int> builtMenus;
    std::optional<int> attachedMenu;
    QStringList toolTips;
    // What each event asks of the application; others ask nothing.
    QMap<QString, fennory::StatusItemAction> actions{{QStringLiteral("click"), fennory::StatusItemAction::showWindow},
                                                     {QStringLiteral("right-click"), fennory::StatusItemAction::openMenu}};

    // What the user does: an event on the icon, the entry labelled `text` of the attached menu,
    // or an entry of a menu by its id.
    void sendEvent(const QString &eventName);
    bool select(const QString &text);
    void selectIn(int menuId, int index);

    void setWindowReceiver(std::shared_ptr<fennory::StatusBarWindowControl> control) override;
    void setStatusItemReceiver(std::shared_ptr<fennory::StatusItemReceiver> receiver) override;
    void setMenuReceiver(std::shared_ptr<fennory::StatusBarMenuReceiver> receiver) override;
    QCoro::Task<> announceWindowControl() override;
    QCoro::Task<bool> createIcon(fennory::StatusIconOptions options) override;
    QCoro::Task<> removeIcon() override;
    QCoro::Task<> setToolTip(QString toolTip) override;
    QCoro::Task<> buildMenu(int menuId, QList<fennory::StatusBarMenuItem> items) override;
    QCoro::Task<> setMenuItemEnabled(int menuId, int index, bool enabled) override;
    QCoro::Task<> attachMenu(int menuId) override;
    QCoro::Task<> popUpMenu() override;
    QCoro::Task<> showWindow() override;
    QCoro::Task<> hideWindow() override;
    QCoro::Task<> closeWindow() override;
    fennory::StatusItemAction actionFor(const QString &eventName) const override;

private:
    void record(const QString &call);
    // Records the call, then fails or waits as the test asked.
    QCoro::Task<> awaitedCall(QString call);
    QCoro::Task<> unawaitedCall(QString call);
};
