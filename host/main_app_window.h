// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard_backend.h"

#include <QWidget>
#include <memory>

class BlurryContainerViewController;
class QToolBar;

namespace fennory {
class PluginRegistry;
class WidgetWindowService;
} // namespace fennory

// The program's one window. Closing it only hides it: the program keeps cleaning in the
// background, and the same window comes back when the application shows it again.
//
// Until the application has shown it through the window service, the window stays hidden
// whatever else orders it to the front: every show and raise is followed by the service's
// hidden-at-launch check.
class MainAppWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainAppWindow(QWidget *parent = nullptr);

    // Builds the window around its content and registers the platform plugins into `registry`,
    // the clipboard's by `clipboardRoute`. The frame is what it was before, and the window is
    // left hidden for the application to show.
    void setUp(fennory::PluginRegistry &registry, const fennory::ClipboardRoute &clipboardRoute = {});

    BlurryContainerViewController *contentViewController() const { return m_container; }

    void setVisible(bool visible) override;

Q_SIGNALS:
    // Ctrl+Q (the platform's quit key) was pressed in the window.
    void quitShortcutActivated();

protected:
    bool event(QEvent *event) override;
    // The window is its own delegate for full-screen changes.
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setContentViewController(BlurryContainerViewController *container);
    void addToolBar();
    void afterOrdering();

    BlurryContainerViewController *m_container = nullptr;
    QToolBar *m_toolBar = nullptr;
    bool m_movableByBackground = false;
    std::shared_ptr<fennory::WidgetWindowService> m_windowService;
};
