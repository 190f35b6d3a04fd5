// SPDX-License-Identifier: MIT
#include "app_shell.h"

#include "control_style.h"
#include "core/spawn.h"
#include "focus_ring.h"
#include "screens/about.h"
#include "screens/accessible_controls.h"
#include "screens/home.h"
#include "screens/settings.h"
#include "services/analytics.h"
#include "theme.h"
#include "translations.h"

#include <QLocale>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace fennory {

// Builds the top-level widget: a stack filling the window, with the home content at index 0 and
// pages opened by route name above it. The constructor prepares style, locale, routes, stack and
// focus ring, then calls applyTheme, which the theme's changed signal calls again later. Each such
// call sets the palette and goes on to buildHome. pushNamed and pop treat the stack's last widget
// as the top page, so the home content has to be added before any route's page.
QString ApplicationShell::title()
{
    return tr("Fennory - Clean Formatting");
}

ApplicationShell::ApplicationShell(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_theme(container.read(themeProvider))
{
    setWindowTitle(title());
    useContrastBorders();
    useAccessibleControls();
    // The language of the texts; children inherit it.
    setLocale(textLocale());
    m_routes = {
        {QStringLiteral("/about"), [this] { return new AboutScreen(m_container); }},
        {QStringLiteral("/settings"), [this] { return new SettingsScreen(m_container); }},
    };

    m_navigator = new QStackedWidget(this);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_navigator);

    new FocusRing(this);

    // Connected before the pages exist, so the new colours are in place when they rebuild.
    connect(m_theme.get(), &AppTheme::changed, this, &ApplicationShell::applyTheme);
    applyTheme();
}

void ApplicationShell::applyTheme()
{
    setPalette(m_theme->palette());
    buildHome();
}

void ApplicationShell::buildHome()
{
    spawn(Analytics::analyticsLogEvent(AnalyticsEventType::distribution_dmg), "analytics");
    // The home content is one window for the life of the shell; building it again keeps its state.
    if (m_home) {
        m_home->build();
        return;
    }
    // The first widget added to an empty QStackedWidget becomes the current one, so the home
    // content shows without being selected.
    m_home = new Home(m_container);
    m_navigator->addWidget(m_home);
}

QWidget *ApplicationShell::pushNamed(const QString &route)
{
    const auto build = m_routes.constFind(route);
    if (build == m_routes.constEnd())
        return nullptr;
    // Each push makes a new page, so pushing one name twice stacks two pages.
    QWidget *page = (*build)();
    m_navigator->addWidget(page);
    m_navigator->setCurrentWidget(page);
    return page;
}

void ApplicationShell::pop()
{
    // With two pages over home the count is 3: widget 2 goes and index 1 is shown. A count of 1 is
    // home alone.
    if (m_navigator->count() <= 1)
        return;
    QWidget *page = m_navigator->widget(m_navigator->count() - 1);
    m_navigator->removeWidget(page);
    // removeWidget does not delete the page; the deferred deletion lets a page call pop from its
    // own signal handler.
    page->deleteLater();
    m_navigator->setCurrentIndex(m_navigator->count() - 1);
}

QWidget *ApplicationShell::currentPage() const
{
    return m_navigator->currentWidget();
}

} // namespace fennory
