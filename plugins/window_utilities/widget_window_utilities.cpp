// SPDX-License-Identifier: MIT
#include "widget_window_utilities.h"

#include "appearance.h"

namespace fennory {

WidgetWindowUtilities::WidgetWindowUtilities(QWidget *window)
    : m_window(window, QStringLiteral("window utilities"))
{
}

QWidget &WidgetWindowUtilities::window()
{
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
