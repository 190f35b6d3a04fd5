// SPDX-License-Identifier: MIT
#include "main.h"
#include "main_app_window.h"
#include "plugin_registration.h"
#include "register_application_plugins.h"
#include "termination_signals.h"

#include "core/debug_log.h"
#include "core/plugin_registry.h"
#include "core/spawn.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    fennory::installDebugLogHandler();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fennory"));
    QApplication::setOrganizationDomain(QStringLiteral("fennory.org"));
    QApplication::setDesktopFileName(QStringLiteral("org.fennory.Fennory"));
    // The program lives in the background; only an explicit quit ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    quitOnTerminationSignals();

    MainAppWindow window;
    auto &registry = fennory::PluginRegistry::instance();
    registerPlugins(registry, &window);
    fennory::registerApplicationPlugins(registry);
    fennory::spawn(fennory::main(), "main");
    return application.exec();
}
