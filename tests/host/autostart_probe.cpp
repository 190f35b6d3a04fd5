// SPDX-License-Identifier: MIT
// Turns start at login on through the application's setting, with the real registration, so the
// install test can see which executable the registration names.
#include "compiled_app_info.h"
#include "core/plugin_registry.h"
#include "launch_at_login_backend.h"
#include "services/setting_service.h"
#include "support/run_task.h"

#include <QCoreApplication>

using namespace fennory;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    auto &registry = PluginRegistry::instance();
    registry.add<AppInfo>(std::make_shared<CompiledAppInfo>());
    registry.add<LaunchAtLogin>(createLaunchAtLogin());
    return runTask(settingSetAutostartOnBoot(true)) ? 0 : 1;
}
