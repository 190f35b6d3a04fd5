// SPDX-License-Identifier: MIT
#pragma once

#include "controllers/provider_container.h"
#include "models/pages.h"

#include <QObject>
#include <memory>

namespace fennory {

// Holds the main window's page; every change tells the watchers, also a change to the same page.
class PageNotifier : public QObject
{
    Q_OBJECT
public:
    Pages state() const { return m_state; }
    void changePage(int page);

Q_SIGNALS:
    void changed(fennory::Pages pages);

private:
    Pages m_state;
};

extern const Provider<std::shared_ptr<PageNotifier>> pageProvider;

} // namespace fennory
