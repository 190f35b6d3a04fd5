// SPDX-License-Identifier: MIT
#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace fennory {

class SidebarEdge;

// A window with a sidebar: the sidebar on the left, the page area filling the rest. The user
// resizes the sidebar by dragging its right edge, closes it by dragging the edge far to the
// left and opens it again by dragging the edge out. Narrow windows give the whole width to the
// page area.
class SidebarLayout : public QWidget
{
    Q_OBJECT
public:
    static constexpr int minimumSidebarWidth = 200;
    static constexpr int maximumSidebarWidth = 400;
    // A drag that would leave the sidebar narrower than this closes it.
    static constexpr int closingWidth = minimumSidebarWidth - 100;
    // At this window width and below the sidebar is not shown.
    static constexpr int narrowWindowWidth = 556;
    static constexpr int toggleMilliseconds = 300;

    SidebarLayout(QWidget *sidebar, QWidget *pageArea, QWidget *parent = nullptr);

    // The width of the sidebar now on screen; 0 when it is closed or the window is narrow.
    int shownSidebarWidth() const;

    // Opens a closed sidebar or closes an open one, sliding it over `toggleMilliseconds`.
    void toggleSidebar();

    // Moves the sidebar's right edge to `x`, as a drag of the edge does.
    void dragEdgeTo(int x);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();

    QWidget *const m_sidebar;
    QWidget *const m_pageArea;
    SidebarEdge *const m_edge;
    // The width the sidebar has whenever it is shown, kept while it is closed.
    int m_width = minimumSidebarWidth;
    bool m_open = true;
    // How much of the sidebar is slid in: 0 closed, 1 open.
    qreal m_slidIn = 1;
    QVariantAnimation m_slide;
};

} // namespace fennory
