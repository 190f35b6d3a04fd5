// SPDX-License-Identifier: MIT
#pragma once

#include "core/next_turn.h"
#include "status_bar/status_bar_service.h"
#include "support/fakes.h"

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
    QCoro::Task<> attachMenu(int) override
    {
        calls.append(QStringLiteral("attach menu"));
        co_return;
    }
    QCoro::Task<> popUpMenu() override { co_return; }
    QCoro::Task<> showWindow() override { co_return; }
    QCoro::Task<> hideWindow() override { co_return; }
    QCoro::Task<> closeWindow() override { co_return; }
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
