// SPDX-License-Identifier: MIT
#pragma once

#include "core/window_reference.h"
#include "window_service/window_service.h"

#include <QWidget>

#include <memory>

namespace fennory {

// The host's main window, driven through Qt Widgets.
class WidgetWindowService : public WindowService, public std::enable_shared_from_this<WidgetWindowService>
{
public:
    explicit WidgetWindowService(QWidget *window);

    QCoro::Task<> initialise() override;
    QCoro::Task<> hide() override;
    QCoro::Task<> show() override;
    QCoro::Task<> focus() override;
    QCoro::Task<> waitUntilReadyToShow(WindowOptions options, std::function<QCoro::Task<>()> onReady) override;

    // Called by the host after every ordering of the window. While the program is still
    // deciding whether to show its window at start, any other showing is undone; once that
    // decision is made (or the application showed the window), orderings are left alone, so the
    // status-bar menu and a second launch can bring a hidden window back.
    void hiddenAtLaunch();

private:
    QWidget &window();
    void apply(const WindowOptions &options);

    WindowReference<QWidget> m_window;
    bool m_launchSettled = false;
};

} // namespace fennory
