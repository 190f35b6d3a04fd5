// SPDX-License-Identifier: MIT
#include "my_app.h"

#include "core/plugin_registry.h"
#include "core/spawn.h"
#include "services/cleaner.h"

namespace fennory {

MyApp::MyApp(QObject *parent)
    : QObject(parent)
{
}

MyApp::~MyApp()
{
    dispose();
}

static QCoro::Task<> attachToWatcher(MyApp *listener)
{
    platform<ClipboardWatcher>().addListener(listener);
    co_return;
}

void MyApp::initState()
{
    m_mounted = true;
    // Each call is guarded on its own: one failing does not keep the others from running.
    spawn(attachToWatcher(this), "clipboard watcher registration");
    spawn([]() -> QCoro::Task<> { co_await platform<ClipboardWatcher>().start(); }(), "clipboard watcher start");
}

QCoro::Task<> MyApp::onClipboardChanged()
{
    co_await handleClipboardData();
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

} // namespace fennory
