// SPDX-License-Identifier: MIT
#include "engine_view.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace fennory {

namespace {
QPointer<QWidget> g_engineView;

// The window around the engine view wears the content's colours, so the host's own parts (its
// toolbar, its ground under a translucent window) change appearance with the application.
class PaletteFollower : public QObject
{
public:
    using QObject::QObject;

    static void apply(QWidget *content)
    {
        QWidget *window = content->window();
        if (window != content && window->palette() != content->palette())
            window->setPalette(content->palette());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange)
            apply(static_cast<QWidget *>(watched));
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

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
    content->installEventFilter(new PaletteFollower(content));
    PaletteFollower::apply(content);
    return true;
}

} // namespace fennory
