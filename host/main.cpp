// SPDX-License-Identifier: MIT
#include "main.h"

#include "app_delegate.h"
#include "blurry_container_view_controller.h"
#include "build_info.h"
#include "command_line.h"
#include "display_check.h"
#include "engine_view.h"
#include "main_app_window.h"
#include "session_bus_probe.h"
#include "single_instance.h"
#include "termination_signals.h"

#include "clipboard_backend.h"
#include "services/cleaning_control.h"
#include "core/debug_log.h"
#include "core/plugin_registry.h"
#include "core/spawn.h"

#include "guarded_application.h"
#include "translations.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    if (const std::optional<int> answered = answerCommandLine(argc, argv))
        return *answered;
    // Decides the platform Qt starts on, so it comes before the display check and the application.
    const fennory::ClipboardRoute clipboardRoute = fennory::chooseQtPlatform();
    if (!displayReachable())
        return 1;
    fennory::installDebugLogHandler();
    // Before the application object: Qt's first use of the bus comes with it.
    keepSessionBusIfItAnswers(std::chrono::seconds(3));
    // Exceptions from our own event handlers are caught there and reported, not fatal.
    fennory::GuardedApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fennory"));
    QApplication::setOrganizationDomain(QStringLiteral("fennory.org"));
    QApplication::setDesktopFileName(QStringLiteral(FENNORY_APP_ID));
    // Before anything is built that shows a text: the desktop's languages, LANGUAGE first.
    fennory::installTranslations(QLocale::system().uiLanguages());

    // A second launch only brings the running instance's window back.
    SingleInstance instance;
    switch (instance.start()) {
    case SingleInstance::Start::handedOver:
        return 0;
    case SingleInstance::Start::failed:
        return 1;
    case SingleInstance::Start::run:
        break;
    }
    AppDelegate delegate;
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate, &AppDelegate::reopen);
    QObject::connect(&instance, &SingleInstance::quitRequested, &delegate, &AppDelegate::quit);
    QObject::connect(&instance, &SingleInstance::pauseRequested, &delegate,
                     [](bool paused) { fennory::spawn(fennory::setCleaningPaused(paused), "pause request"); });
    QObject::connect(&instance, &SingleInstance::cleanRequested, &delegate,
                     [] { fennory::spawn(fennory::cleanNow(), "clean request"); });
    QObject::connect(&instance, &SingleInstance::restoreRequested, &delegate,
                     [] { fennory::spawn(fennory::restoreNow(), "restore request"); });
    quitOnTerminationSignals();

    MainAppWindow window;
    QObject::connect(&window, &MainAppWindow::quitShortcutActivated, &delegate, &AppDelegate::quit);
    // The plugins hold network managers, bus connections and widgets: they go while the window
    // and the application object still exist, not with the registry's static storage.
    struct PluginsEndFirst
    {
        ~PluginsEndFirst() { fennory::PluginRegistry::instance().clear(); }
    } pluginsEndFirst;
    window.setUp(fennory::PluginRegistry::instance(), clipboardRoute);
    fennory::attachEngineView(window.contentViewController()->engineViewController);
    fennory::spawn(fennory::main(), "main");
    return application.exec();
}
