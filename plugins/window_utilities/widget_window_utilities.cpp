// SPDX-License-Identifier: MIT
#include "window_utilities/widget_window_utilities.h"

#include "core/platform_error.h"

namespace fennory {

WidgetWindowUtilities::WidgetWindowUtilities(QWidget *window)
    : m_window(window)
{
}

QWidget &WidgetWindowUtilities::window()
{
    if (!m_window)
        throw PlatformError(QStringLiteral("window utilities"), QStringLiteral("the main window is gone"));
    return *m_window;
}

QCoro::Task<WindowState> WidgetWindowUtilities::state()
{
    const QWidget &target = window();
    co_return WindowState{.visible = target.isVisible(),
                          .active = target.isActiveWindow(),
                          .fullScreen = target.isFullScreen()};
}

QCoro::Task<Appearance> WidgetWindowUtilities::appearance()
{
    co_return appearanceOf(window().palette());
}

} // namespace fennory
