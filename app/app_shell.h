// SPDX-License-Identifier: MIT
#pragma once

#include "controllers/provider_container.h"

#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QStackedWidget;

namespace fennory {

class AppTheme;
class Home;

// The application as it appears on screen: its title, its locale, the light or dark colours
// of the system's appearance, the home content and the named routes shown over it.
class ApplicationShell : public QWidget
{
    Q_OBJECT
public:
    // The window's title in the user's language.
    static QString title();

    explicit ApplicationShell(ProviderContainer &container, QWidget *parent = nullptr);

    Home *home() const { return m_home; }
    // Shows the page of a named route over what is shown; null, and nothing shown, for a name
    // that is not a route.
    QWidget *pushNamed(const QString &route);
    // Goes back from the page last pushed; the home content is never popped.
    void pop();
    QWidget *currentPage() const;

private:
    // Colours for the current appearance, then the home content built again.
    void applyTheme();
    void buildHome();

    ProviderContainer &m_container;
    std::shared_ptr<AppTheme> m_theme;
    QMap<QString, std::function<QWidget *()>> m_routes;
    QStackedWidget *m_navigator = nullptr;
    Home *m_home = nullptr;
};

} // namespace fennory
