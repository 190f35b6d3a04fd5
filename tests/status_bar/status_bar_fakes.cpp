// SPDX-License-Identifier: MIT
#include "status_bar_fakes.h"

#include "core/debug_log.h"
#include "core/platform_error.h"

#include <QCoreApplication>
#include <QMetaObject>

using fennory::PlatformError;
using fennory::StatusBarMenuItem;

void TurnLog::record(const QString &call)
{
    add(call);
    if (markTurns)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this, call] { add(QStringLiteral("after ") + call); }, Qt::QueuedConnection);
}

static TurnLog *g_debugLines = nullptr;
static QtMessageHandler g_previousHandler = nullptr;

static void recordDebugLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_debugLines && context.category && qstrcmp(context.category, lcDebugLog().categoryName()) == 0)
        g_debugLines->record(QStringLiteral("log: ") + message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

DebugLinesInto::DebugLinesInto(TurnLog *log)
{
    g_debugLines = log;
    g_previousHandler = qInstallMessageHandler(recordDebugLine);
}

DebugLinesInto::~DebugLinesInto()
{
    qInstallMessageHandler(g_previousHandler);
    g_debugLines = nullptr;
}

void RecordingApplicationExit::request(const QString &method)
{
    requests.append(method);
    if (log)
        log->record(QStringLiteral("exit request ") + method);
}

void RecordingStatusBar::record(const QString &call)
{
    calls.append(call);
    if (log)
        log->record(call);
}

QCoro::Task<> RecordingStatusBar::awaitedCall(QString call)
{
    record(call);
    if (holdAt == call) {
        held.closed = true;
        co_await held.pass();
    }
    if (failAt == call)
        throw PlatformError(call, QStringLiteral("refused by the test"));
}

QCoro::Task<> RecordingStatusBar::unawaitedCall(QString call)
{
    record(call);
    co_await unawaited.pass();
}

void RecordingStatusBar::sendEvent(const QString &eventName)
{
    if (!statusItemReceivers.isEmpty())
        statusItemReceivers.last()->onStatusItemEvent(eventName);
}

bool RecordingStatusBar::select(const QString &text)
{
    if (!attachedMenu)
        return false;
    const QList<StatusBarMenuItem> items = menus.value(*attachedMenu);
    for (int index = 0; index < items.size(); ++index) {
        if (items.at(index).text == text) {
            selectIn(*attachedMenu, index);
            return true;
        }
    }
    return false;
}

void RecordingStatusBar::selectIn(int menuId, int index)
{
    if (!menuReceivers.isEmpty())
        menuReceivers.last()->onMenuItemSelected(menuId, index);
}

void RecordingStatusBar::setWindowReceiver(std::shared_ptr<fennory::StatusBarWindowControl> control)
{
    record(QStringLiteral("window receiver"));
    windowReceivers.append(std::move(control));
}

void RecordingStatusBar::setStatusItemReceiver(std::shared_ptr<fennory::StatusItemReceiver> receiver)
{
    record(QStringLiteral("status item receiver"));
    statusItemReceivers.append(std::move(receiver));
}

void RecordingStatusBar::setMenuReceiver(std::shared_ptr<fennory::StatusBarMenuReceiver> receiver)
{
    record(QStringLiteral("menu receiver"));
    menuReceivers.append(std::move(receiver));
}

QCoro::Task<> RecordingStatusBar::announceWindowControl()
{
    return unawaitedCall(QStringLiteral("announce window control"));
}

QCoro::Task<bool> RecordingStatusBar::createIcon(fennory::StatusIconOptions options)
{
    icons.append(options);
    co_await awaitedCall(QStringLiteral("create icon"));
    co_return bool(iconAnswer);
}

QCoro::Task<> RecordingStatusBar::removeIcon()
{
    return unawaitedCall(QStringLiteral("remove icon"));
}

QCoro::Task<> RecordingStatusBar::setToolTip(QString toolTip)
{
    toolTips.append(toolTip);
    return unawaitedCall(QStringLiteral("set tool tip"));
}

QCoro::Task<> RecordingStatusBar::buildMenu(int menuId, QList<StatusBarMenuItem> items)
{
    menus.insert(menuId, items);
    builtMenus.append(menuId);
    co_await awaitedCall(QStringLiteral("build menu"));
}

QCoro::Task<> RecordingStatusBar::setMenuItemEnabled(int menuId, int index, bool enabled)
{
    if (menus.contains(menuId) && index >= 0 && index < menus[menuId].size())
        menus[menuId][index].enabled = enabled;
    co_await unawaitedCall(QStringLiteral("set menu item enabled"));
}

QCoro::Task<> RecordingStatusBar::attachMenu(int menuId)
{
    co_await awaitedCall(QStringLiteral("attach menu"));
    attachedMenu = menuId;
}

QCoro::Task<> RecordingStatusBar::popUpMenu()
{
    return unawaitedCall(QStringLiteral("pop up menu"));
}

QCoro::Task<> RecordingStatusBar::showWindow()
{
    return unawaitedCall(QStringLiteral("show window"));
}

QCoro::Task<> RecordingStatusBar::hideWindow()
{
    return unawaitedCall(QStringLiteral("hide window"));
}

QCoro::Task<> RecordingStatusBar::closeWindow()
{
    return unawaitedCall(QStringLiteral("close window"));
}

fennory::StatusItemAction RecordingStatusBar::actionFor(const QString &eventName) const
{
    return actions.value(eventName, fennory::StatusItemAction::nothing);
}
