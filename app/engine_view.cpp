// SPDX-License-Identifier: MIT
#include "engine_view.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace fennory {

static QPointer<QWidget> g_engineView;

void attachEngineView(QWidget *view)
{
    g_engineView = view;
}

bool showInEngineView(QWidget *content)
{
    if (!g_engineView)
        return false;
    auto *fill = qobject_cast<QVBoxLayout *>(g_engineView->layout());
    if (!fill) {
        fill = new QVBoxLayout(g_engineView);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    fill->addWidget(content);
    g_engineView->window()->setWindowTitle(content->windowTitle());
    return true;
}

} // namespace fennory
