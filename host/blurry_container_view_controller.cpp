// SPDX-License-Identifier: MIT
#include "blurry_container_view_controller.h"

#include <QPaintEvent>
#include <QPainter>

// How much of the theme colour the tint keeps over a translucent window.
static constexpr qreal kTintOpacity = 0.9;

BlurryContainerViewController::BlurryContainerViewController(QWidget *parent)
    : QWidget(parent)
    , engineViewController(new QWidget(this))
{
    engineViewController->setObjectName(QStringLiteral("engineView"));
}

void BlurryContainerViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    engineViewController->setGeometry(rect());
}

void BlurryContainerViewController::paintEvent(QPaintEvent *event)
{
    // An opaque window already has the theme colour under everything.
    if (!window()->testAttribute(Qt::WA_TranslucentBackground))
        return;
    QColor tint = palette().color(QPalette::Window);
    tint.setAlphaF(kTintOpacity);
    QPainter(this).fillRect(event->rect(), tint);
}
