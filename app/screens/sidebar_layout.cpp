// SPDX-License-Identifier: MIT
#include "screens/sidebar_layout.h"

#include <QMouseEvent>
#include <QStyle>
#include <QtMath>
#include <algorithm>

namespace fennory {

// The grip on the sidebar's inner edge (its right one, the left in a right-to-left layout); while
// the sidebar is closed it waits at the window's edge to be dragged out.
class SidebarEdge : public QWidget
{
public:
    static constexpr int gripWidth = 6;

    explicit SidebarEdge(SidebarLayout *layout)
        : QWidget(layout)
        , m_layout(layout)
    {
        setObjectName(QStringLiteral("sidebarEdge"));
        setCursor(Qt::SizeHorCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_pressX = event->globalPosition().x();
        m_edgeAtPress = m_layout->shownSidebarWidth();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const int moved = qRound(event->globalPosition().x() - m_pressX);
        m_layout->dragEdgeTo(m_edgeAtPress + (m_layout->isRightToLeft() ? -moved : moved));
    }

private:
    SidebarLayout *const m_layout;
    qreal m_pressX = 0;
    int m_edgeAtPress = 0;
};

SidebarLayout::SidebarLayout(QWidget *sidebar, QWidget *pageArea, QWidget *parent)
    : QWidget(parent)
    , m_sidebar(sidebar)
    , m_pageArea(pageArea)
    , m_edge(new SidebarEdge(this))
{
    // The sidebar first: Tab goes through it before the page.
    m_sidebar->setParent(this);
    m_pageArea->setParent(this);
    m_pageArea->show();
    m_sidebar->raise();
    m_edge->raise();
    m_slide.setDuration(toggleMilliseconds);
    m_slide.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_slidIn = value.toReal();
        layOut();
    });
}

int SidebarLayout::shownSidebarWidth() const
{
    if (width() <= narrowWindowWidth)
        return 0;
    return qRound(m_slidIn * m_width);
}

void SidebarLayout::toggleSidebar()
{
    m_open = !m_open;
    m_slide.stop();
    m_slide.setStartValue(m_slidIn);
    m_slide.setEndValue(m_open ? 1.0 : 0.0);
    m_slide.start();
}

void SidebarLayout::dragEdgeTo(int x)
{
    m_slide.stop();
    m_open = x >= closingWidth;
    m_slidIn = m_open ? 1 : 0;
    if (m_open)
        m_width = std::clamp(x, minimumSidebarWidth, maximumSidebarWidth);
    layOut();
}

void SidebarLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void SidebarLayout::layOut()
{
    const int shown = shownSidebarWidth();
    // Laid out from the left; a right-to-left layout mirrors every place.
    const auto place = [this](QWidget *widget, const QRect &fromLeft) {
        widget->setGeometry(QStyle::visualRect(layoutDirection(), rect(), fromLeft));
    };
    // The sidebar keeps its width while it slides; only its visible part moves into the window.
    place(m_sidebar, QRect(shown - m_width, 0, m_width, height()));
    m_sidebar->setVisible(shown > 0);
    place(m_pageArea, QRect(shown, 0, width() - shown, height()));
    m_edge->setVisible(width() > narrowWindowWidth);
    place(m_edge, QRect(std::max(0, shown - SidebarEdge::gripWidth / 2), 0, SidebarEdge::gripWidth, height()));
}

} // namespace fennory
