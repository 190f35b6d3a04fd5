// SPDX-License-Identifier: MIT
#include "screens/page_frame.h"

#include <QScrollArea>

namespace fennory {

QScrollArea *pageScrollArea(QWidget *page, QWidget *content)
{
    auto *scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // setWidget turns the fill on.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

} // namespace fennory
