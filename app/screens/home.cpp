// SPDX-License-Identifier: MIT
#include "screens/home.h"

#include "controllers/page_controller.h"
#include "screens/about.h"
#include "screens/platform_look.h"
#include "screens/settings.h"
#include "screens/sidebar_footer.h"
#include "screens/sidebar_layout.h"
#include "screens/sidebar_pages.h"
#include "theme.h"

#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace fennory {

namespace {
constexpr int sidebarPadding = 10;

// The sidebar's ground: a lighter or darker shade of the window colour, a veil through which a
// translucent window shows the desktop where the platform's sidebars let it through.
class SidebarPanel : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QColor veil = palette().color(QPalette::Window);
        veil = veil.lightness() < 128 ? veil.lighter(115) : veil.darker(104);
        veil.setAlphaF(sidebarGroundOpacity);
        QPainter painter(this);
        painter.fillRect(rect(), veil);
        painter.setPen(palette().color(QPalette::Mid));
        // The border between the sidebar and the page, on the right unless the layout is mirrored.
        const int border = isRightToLeft() ? 0 : width() - 1;
        painter.drawLine(border, 0, border, height());
    }
};

// The page area's ground: the content colour of the appearance.
class PageArea : public QStackedWidget
{
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), palette().color(QPalette::Base)); }
};
} // namespace

Home::Home(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_pageState(container.read(pageProvider))
{
    m_pageArea = new PageArea;
    auto *settings = new SettingsScreen(container);
    m_pages = {new AboutScreen(container), settings};
    for (QWidget *page : m_pages)
        m_pageArea->addWidget(page);

    m_layout = new SidebarLayout(makeSidebar(), m_pageArea, this);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_layout);

    connect(settings, &SettingsScreen::toggleSidebarRequested, m_layout, &SidebarLayout::toggleSidebar);
    // The keys that change tabs elsewhere change the page, also while a narrow window shows no
    // sidebar to choose it in.
    for (const auto &[keys, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                     std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, step] {
            const int next = m_pageState->state().page + step;
            if (next >= 0 && next < m_pages.size())
                m_pageState->changePage(next);
        });
    }
    connect(m_pageState.get(), &PageNotifier::changed, this, &Home::build);
    build();
}

QWidget *Home::makeSidebar()
{
    auto *sidebar = new SidebarPanel;
    sidebar->setObjectName(QStringLiteral("sidebar"));
    auto *column = new QVBoxLayout(sidebar);
    column->setContentsMargins(sidebarPadding, spaceAboveItems, sidebarPadding, sidebarPadding + 6);
    column->setSpacing(2);
    const QStringList labels = {tr("About"), tr("Settings")};
    m_pageList = new SidebarPageList(labels, sidebar);
    m_pageList->setObjectName(QStringLiteral("pages"));
    connect(m_pageList, &SidebarPageList::chosen, this, [this](int index) { m_pageState->changePage(index); });
    column->addWidget(m_pageList);
    column->addStretch(1);
    m_footer = new SidebarFooter(m_container, sidebar);
    m_footer->setObjectName(QStringLiteral("footer"));
    column->addWidget(m_footer);
    return sidebar;
}

void Home::build()
{
    const int page = m_pageState->state().page;
    if (page >= 0 && page < m_pages.size())
        m_pageArea->setCurrentIndex(page);
    m_pageList->select(page);
    buildFooter();
}

bool Home::footerFits() const
{
    return window()->height() > footerWindowHeight;
}

void Home::buildFooter()
{
    m_footerShown = footerFits();
    if (m_footerShown)
        m_footer->build();
    else
        m_footer->clear();
    m_footer->setVisible(m_footerShown);
}

void Home::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Growing past the limit builds the footer; shrinking to it drops it.
    if (footerFits() != m_footerShown)
        buildFooter();
}

} // namespace fennory
