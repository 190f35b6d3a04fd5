// SPDX-License-Identifier: MIT
#include "my_app.h"

#include "app_shell.h"
#include "core/plugin_registry.h"
#include "core/next_turn.h"
#include "core/spawn.h"
#include "services/cleaner.h"
#include "services/notifications.h"
#include "services/setting_service.h"
#include "services/system_tray.h"

namespace fennory {

MyApp::MyApp(ProviderContainer &container, QObject *parent)
    : QObject(parent)
    , m_container(container)
{
}

MyApp::~MyApp()
{
    dispose();
}

static QCoro::Task<> showTrayMenuWhenEnabled()
{
    // On a later turn, after the clipboard watcher has started: creating the icon can hold the
    // event loop (a status-bar watcher that never answers costs D-Bus's 25 s time-out), and the
    // clipboard must be watched meanwhile.
    co_await nextTurn();
    // Awaited into a variable: GCC 12 resumes into a destroyed frame when a co_await in an if
    // condition really suspends.
    const bool enabled = co_await settingShowTrayMenu();
    if (enabled)
        spawn(initSystemTray(true), "status-bar initialisation");
}

static QCoro::Task<> attachToWatcher(MyApp *listener)
{
    platform<ClipboardWatcher>().addListener(listener);
    co_return;
}

// Starts the watcher, and tells the user once when it can see nothing copied elsewhere.
static QCoro::Task<> startClipboardWatcher()
{
    ClipboardWatcher &watcher = platform<ClipboardWatcher>();
    co_await watcher.start();
    const std::optional<QString> problem = watcher.accessProblem();
    if (problem)
        co_await notifyClipboardUnreachable(*problem);
}

void MyApp::initState()
{
    m_mounted = true;
    // Each call is guarded on its own: one failing does not keep the others from running.
    spawn(showTrayMenuWhenEnabled(), "status-bar setting");
    spawn(attachToWatcher(this), "clipboard watcher registration");
    spawn(startClipboardWatcher(), "clipboard watcher start");
}

QCoro::Task<> MyApp::onClipboardChanged(ClipboardChange change)
{
    co_await handleClipboardData(change);
}

void MyApp::dispose()
{
    if (!m_mounted)
        return;
    m_mounted = false;
    auto &registry = PluginRegistry::instance();
    if (!registry.has<ClipboardWatcher>())
        return;
    registry.get<ClipboardWatcher>().removeListener(this);
    spawn(registry.get<ClipboardWatcher>().stop(), "clipboard watcher stop");
}

ApplicationShell *MyApp::build()
{
    return new ApplicationShell(m_container);
}

} // namespace fennory
