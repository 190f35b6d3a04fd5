// SPDX-License-Identifier: MIT
#include "widget_window_service.h"

#include "bring_to_front.h"
#include "core/debug_log.h"
#include "core/next_turn.h"
#include "core/spawn.h"
#include "screen_fit.h"
#include "tiling_desktop.h"

#include <QGuiApplication>
#include <QScreen>

namespace fennory {

WidgetWindowService::WidgetWindowService(QWidget *window)
    : m_window(window, QStringLiteral("window service"))
{
}

QWidget &WidgetWindowService::window()
{
    return *m_window;
}

QCoro::Task<> WidgetWindowService::initialise()
{
    window();
    co_return;
}

QCoro::Task<> WidgetWindowService::hide()
{
    window().hide();
    co_return;
}

QCoro::Task<> WidgetWindowService::show()
{
    m_launchSettled = true;
    showRestored(window());
    co_return;
}

QCoro::Task<> WidgetWindowService::focus()
{
    bringToFront(window());
    co_return;
}

void WidgetWindowService::hiddenAtLaunch()
{
    if (QWidget *shown = m_window.get(); !m_launchSettled && shown && shown->isVisible())
        shown->hide();
}

void WidgetWindowService::apply(const WindowOptions &options)
{
    QWidget &target = window();
    // X11 window managers draw their own title bar; the hidden-title-bar style and the transparent
    // background need a compositor and the host's translucent container, so they are left to it.
    if (options.minimumSize) {
        // A tile narrower than the minimum would cut the window off; without one, the pages
        // scroll in it instead.
        if (const QString tiling = tilingDesktop(); !tiling.isEmpty())
            debugLog(QStringLiteral("Tiled by %1: the window takes its tile's size, with no minimum of its own.").arg(tiling));
        else
            target.setMinimumSize(*options.minimumSize);
    }
    if (options.size)
        target.resize(*options.size);
    if (options.center) {
        QScreen *screen = target.screen() ? target.screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame = target.frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            target.move(frame.topLeft());
        }
    }
    // A size chosen for a large screen may not fit a small or highly scaled one.
    new ScreenFit(target);
    if (options.skipTaskbar)
        target.setWindowFlag(Qt::Tool, *options.skipTaskbar);
}

QCoro::Task<> WidgetWindowService::waitUntilReadyToShow(WindowOptions options, std::function<QCoro::Task<>()> onReady)
{
    // The service outlives the wait even when the registry lets it go meanwhile.
    const std::shared_ptr<WidgetWindowService> keepAlive = weak_from_this().lock();
    // The window is ready once the event loop runs.
    co_await nextTurn();
    apply(options);
    // Whatever the callback decides, and even if it fails, launch is over once it has run.
    struct SettleOnExit
    {
        bool &settled;
        ~SettleOnExit() { settled = true; }
    } settle{m_launchSettled};
    co_await onReady();
}

} // namespace fennory
