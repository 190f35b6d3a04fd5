// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QSize>
#include <functional>
#include <optional>

class QWidget;

namespace fennory {

// Options applied to the main window once it is ready; unset ones are left alone.
struct WindowOptions
{
    bool hiddenTitleBarWithButtons = false;
    std::optional<QSize> size;
    bool center = false;
    std::optional<QSize> minimumSize;
    std::optional<QColor> backgroundColor;
    std::optional<bool> skipTaskbar;
};

// The main window as the application sees it.
class WindowService
{
public:
    virtual ~WindowService() = default;
    virtual QCoro::Task<> initialise() = 0;
    virtual QCoro::Task<> hide() = 0;
    virtual QCoro::Task<> show() = 0;
    virtual QCoro::Task<> focus() = 0;
    // Applies `options` once the window is ready, then calls `onReady`; returns at once.
    virtual QCoro::Task<> waitUntilReadyToShow(WindowOptions options, std::function<QCoro::Task<>()> onReady) = 0;
};

} // namespace fennory
