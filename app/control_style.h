// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QProxyStyle>

namespace fennory {

// Fusion draws control borders a shade darker than the window: about 1.1:1 on the dark
// palette's fields, 2.4:1 on the light one's. This style keeps Fusion and draws the borders of
// check boxes, push buttons and popup buttons again in a grey that stands out at 3:1 or more
// from every colour next to it. Other styles (a desktop's own) are left as they are.
class ContrastBorderStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    // The first grey from `adjacent.first()` towards `towards` that has 3:1 or more against every
    // colour in `adjacent`; `towards` itself when none does.
    static QColor borderColour(const QList<QColor> &adjacent, const QColor &towards);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

// The colour of the keyboard focus ring for `palette`: the palette's highlight where it stands
// out at 3:1 or more from the window and the content grounds, else the first grey towards the
// text that does.
QColor focusRingColour(const QPalette &palette);

// Puts ContrastBorderStyle over the application's style, once, when that style is Fusion.
void useContrastBorders();

} // namespace fennory
