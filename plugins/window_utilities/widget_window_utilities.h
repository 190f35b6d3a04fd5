// SPDX-License-Identifier: MIT
#pragma once

#include "core/window_reference.h"
#include "window_utilities/window_utilities.h"

#include <QWidget>

namespace fennory {

// The host's main window, asked through Qt Widgets. Its appearance follows the window's own
// palette, which may differ from the application's. A call after the window is gone fails with
// a PlatformError.
class WidgetWindowUtilities : public WindowUtilities
{
public:
    explicit WidgetWindowUtilities(QWidget *window);

    QCoro::Task<WindowState> state() override;
    QCoro::Task<Appearance> appearance() override;

private:
    QWidget &window();

    WindowReference<QWidget> m_window;
};

} // namespace fennory
