// SPDX-License-Identifier: MIT
#pragma once

#include "controllers/provider_container.h"

#include <QList>
#include <QWidget>
#include <memory>

class QStackedWidget;

namespace fennory {

class PageNotifier;
class SidebarFooter;
class SidebarLayout;
class SidebarPageList;

// The main window's content: the sidebar with the pages and the footer, and the page area
// showing the page selected in it. Both pages are made once and keep their state while hidden.
class Home : public QWidget
{
    Q_OBJECT
public:
    // The footer is shown only while the window is taller than this.
    static constexpr int footerWindowHeight = 141;
    // Room above the first item for the title bar.
    static constexpr int spaceAboveItems = 51;

    explicit Home(ProviderContainer &container = sharedState(), QWidget *parent = nullptr);

    // Builds the content again: the selected page from the page state, and a fresh footer.
    void build();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeSidebar();
    bool footerFits() const;
    void buildFooter();

    ProviderContainer &m_container;
    std::shared_ptr<PageNotifier> m_pageState;
    QList<QWidget *> m_pages;
    SidebarPageList *m_pageList = nullptr;
    QStackedWidget *m_pageArea = nullptr;
    SidebarFooter *m_footer = nullptr;
    SidebarLayout *m_layout = nullptr;
    bool m_footerShown = false;
};

} // namespace fennory
