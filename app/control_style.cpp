// SPDX-License-Identifier: MIT
#include "control_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace fennory {

namespace {
double luminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor mix(const QColor &from, const QColor &to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

// Text colours may be translucent; a border is drawn opaque.
QColor opaqueText(const QPalette &palette, QPalette::ColorRole text, QPalette::ColorRole ground)
{
    QColor colour = palette.color(text);
    return mix(palette.color(ground), QColor(colour.red(), colour.green(), colour.blue()), colour.alphaF());
}
} // namespace

QColor ContrastBorderStyle::borderColour(const QList<QColor> &adjacent, const QColor &towards)
{
    constexpr int steps = 100;
    for (int step = 1; step <= steps; ++step) {
        const QColor candidate = mix(adjacent.first(), towards, double(step) / steps);
        if (std::all_of(adjacent.cbegin(), adjacent.cend(),
                        [&candidate](const QColor &next) { return contrast(candidate, next) >= 3.0; }))
            return candidate;
    }
    return towards;
}

void ContrastBorderStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                        const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // A focus ring drawn for the keyboard stays as the style made it.
    if ((option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange))
        return;
    const QPalette &palette = option->palette;
    // Each outline again along the very path Fusion drew it.
    switch (element) {
    case PE_IndicatorCheckBox: {
        const QColor border = borderColour({palette.color(QPalette::Base), palette.color(QPalette::Window)},
                                           opaqueText(palette, QPalette::Text, QPalette::Base));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->translate(0.5, 0.5);
        painter->setPen(border);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        break;
    }
    case PE_PanelButtonCommand: {
        const QColor border = borderColour({palette.color(QPalette::Window)},
                                           opaqueText(palette, QPalette::ButtonText, QPalette::Window));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->translate(0.5, -0.5);
        painter->setPen(border);
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(option->rect.adjusted(0, 1, -1, 0), 2.0, 2.0);
        painter->restore();
        break;
    }
    default:
        break;
    }
}

QColor focusRingColour(const QPalette &palette)
{
    const QList<QColor> grounds = {palette.color(QPalette::Base), palette.color(QPalette::Window)};
    const QColor highlight = palette.color(QPalette::Highlight);
    if (std::all_of(grounds.cbegin(), grounds.cend(), [&highlight](const QColor &ground) { return contrast(highlight, ground) >= 3.0; }))
        return highlight;
    return ContrastBorderStyle::borderColour(grounds, opaqueText(palette, QPalette::WindowText, QPalette::Window));
}

void useContrastBorders()
{
    QStyle *current = QApplication::style();
    if (qobject_cast<ContrastBorderStyle *>(current) || current->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return;
    QApplication::setStyle(new ContrastBorderStyle(QStringLiteral("Fusion")));
}

} // namespace fennory
