// SPDX-License-Identifier: MIT
#include "screens/page_frame.h"

#include <QScrollArea>

namespace fennory {

QScrollArea *pageScrollArea(QWidget *page, QWidget *content)
{
    auto *scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // A window narrower than the content (a tiling compositor ignores the minimum size) scrolls
    // sideways rather than cutting the content off.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(content);
    // setWidget turns the fill on.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

} // namespace fennory
