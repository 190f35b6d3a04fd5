// SPDX-License-Identifier: MIT
#include "screens/home.h"

#include "controllers/page_controller.h"
#include "screens/about.h"
#include "screens/settings.h"
#include "screens/sidebar_footer.h"
#include "screens/sidebar_layout.h"
#include "theme.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace fennory {

namespace {
constexpr int itemHeight = 32;
constexpr int sidebarPadding = 10;

// One line of the sidebar, drawn on a rounded wash of the accent colour when selected.
class SidebarItem : public QAbstractButton
{
public:
    SidebarItem(const QString &label, QWidget *parent)
        : QAbstractButton(parent)
    {
        setText(label);
        setCheckable(true);
        setFixedHeight(itemHeight);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The selected item on the accent at 30 %, the one under the pointer on a fainter wash.
        if (isChecked() || underMouse()) {
            QColor wash = QColor::fromRgba(AppTheme::accentColor);
            wash.setAlphaF(isChecked() ? 0.3 : 0.12);
            painter.setPen(Qt::NoPen);
            painter.setBrush(wash);
            painter.drawRoundedRect(QRectF(rect()), 5, 5);
        }
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(rect().adjusted(10, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

// The sidebar's ground: a lighter or darker veil of the window colour, through which a
// translucent window shows the desktop.
class SidebarPanel : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QColor veil = palette().color(QPalette::Window);
        veil = veil.lightness() < 128 ? veil.lighter(115) : veil.darker(104);
        veil.setAlphaF(0.85);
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
    for (int index = 0; index < labels.size(); ++index) {
        auto *item = new SidebarItem(labels[index], sidebar);
        connect(item, &QAbstractButton::clicked, this, [this, index] { m_pageState->changePage(index); });
        column->addWidget(item);
        m_items.append(item);
    }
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
    for (int index = 0; index < m_items.size(); ++index)
        m_items[index]->setChecked(index == page);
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
