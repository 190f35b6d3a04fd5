// SPDX-License-Identifier: MIT
#include "panel_icon.h"

#include <QPainter>

namespace fennory {

QImage panelIcon(const QImage &templateImage)
{
    // Only the template's coverage counts, whatever colour it was drawn in.
    QImage sign = templateImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&sign);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(sign.rect(), Qt::white);
    }

    const QSizeF size = templateImage.size();
    QImage icon(templateImage.size(), QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal radius = size.width() * 0.22;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(panelIconBadge));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
    // The sign keeps a margin inside the badge so that its strokes never touch the rounded edge.
    const qreal inset = size.width() * 0.14;
    painter.drawImage(QRectF(QPointF(0, 0), size).adjusted(inset, inset, -inset, -inset), sign);
    return icon;
}

} // namespace fennory
