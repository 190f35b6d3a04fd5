// SPDX-License-Identifier: MIT
#include "main_app_window.h"

#include "blurry_container_view_controller.h"
#include "plugin_registration.h"
#include "window_platform.h"
#include "widget_window_service.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>


MainAppWindow::MainAppWindow(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The logo, for the window manager's title bar, task switchers and _NET_WM_ICON.
    setWindowIcon(QIcon(QStringLiteral(":/assets/app_logo.png")));
    // With no status-bar host the window is the only way out short of a signal.
    auto *quit = new QAction(this);
    quit->setShortcut(QKeySequence::Quit);
    quit->setShortcutContext(Qt::WindowShortcut);
    connect(quit, &QAction::triggered, this, &MainAppWindow::quitShortcutActivated);
    addAction(quit);
}

void MainAppWindow::setUp(fennory::PluginRegistry &registry, const fennory::ClipboardRoute &clipboardRoute)
{
    // Full-screen changes reach changeEvent(): the window is its own delegate for them.
    auto *container = new BlurryContainerViewController;
    const QRect frame = geometry();
    setContentViewController(container);
    // A window that was never resized takes its layout's preferred size when first shown;
    // setting the frame back marks it as chosen, so installing the content changes nothing.
    setGeometry(frame);
    if (windowKeepsToolBar())
        addToolBar();
    m_movableByBackground = true;
    setAttribute(Qt::WA_TranslucentBackground, compositorRuns());
    // The hidden title over a transparent title bar, the content running under it and the
    // unified toolbar are AppKit's. X11 has none of them: the window manager keeps its own
    // decorations rather than a frame drawn by us, and no tool bar under them.
    styleMainWindow(this);
    // Until the application shows it through the window service.
    setVisible(false);
    m_windowService = registerPlugins(registry, this, clipboardRoute);
}

void MainAppWindow::setContentViewController(BlurryContainerViewController *container)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(container);
    m_container = container;
}

void MainAppWindow::addToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    // Fixed in place, so that a press on its empty space reaches the window and moves it.
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_toolBar);
    m_toolBar->setVisible(!isFullScreen());
}

void MainAppWindow::afterOrdering()
{
    if (m_windowService)
        m_windowService->hiddenAtLaunch();
}

void MainAppWindow::setVisible(bool visible)
{
    const bool wasVisible = isVisible();
    QWidget::setVisible(visible);
    if (!visible) {
        // Qt says lastWindowClosed only after a close, never after a hide such as the status-bar
        // menu's; both take the window off the screen.
        if (wasVisible)
            mainWindowHidden();
        return;
    }
    afterOrdering();
    // Unless the hidden-at-launch check has just taken it away again.
    if (isVisible())
        mainWindowShown();
}

bool MainAppWindow::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // raise() and lower() are not virtual; both report themselves with this event.
    if (event->type() == QEvent::ZOrderChange)
        afterOrdering();
    return handled;
}

void MainAppWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Full screen leaves the whole window to the content.
    if (m_toolBar)
        m_toolBar->setVisible(!isFullScreen());
}

void MainAppWindow::mousePressEvent(QMouseEvent *event)
{
    // Presses reach the window only where no child takes them: its empty background.
    if (m_movableByBackground && event->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}
