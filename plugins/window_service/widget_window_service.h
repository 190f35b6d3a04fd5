// SPDX-License-Identifier: MIT
#pragma once

#include "window_service/window_service.h"

#include <QPointer>
#include <QWidget>

namespace fennory {

// The host's main window, driven through Qt Widgets.
class WidgetWindowService : public WindowService
{
public:
    explicit WidgetWindowService(QWidget *window);

    QCoro::Task<> initialise() override;
    QCoro::Task<> hide() override;
    QCoro::Task<> show() override;
    QCoro::Task<> focus() override;
    QCoro::Task<> waitUntilReadyToShow(WindowOptions options, std::function<QCoro::Task<>()> onReady) override;

    // Called by the host after the window changed visibility on its own: until the application
    // has shown the window once, it stays hidden.
    void hiddenAtLaunch();

private:
    QWidget &window();
    void apply(const WindowOptions &options);

    QPointer<QWidget> m_window;
    bool m_shownByApplication = false;
};

} // namespace fennory
