// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

// The main window's content: the application's view, filling the container at every size, over
// the window's translucent background where there is one.
//
// macOS puts a sidebar-material visual effect view behind it, which blurs what lies behind the
// window. X11 window managers share no blur protocol, so here the container lays a translucent
// tint of the theme's window colour instead, which keeps the content readable over the desktop.
class BlurryContainerViewController : public QWidget
{
    Q_OBJECT
public:
    explicit BlurryContainerViewController(QWidget *parent = nullptr);

    // The application's content view; made with the container and kept for its whole life.
    QWidget *const engineViewController;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
