// SPDX-License-Identifier: MIT
#pragma once

class QScrollArea;
class QWidget;

namespace fennory {

// Height of the bar at the top of each page, level with the window's title bar.
inline constexpr int pageToolbarHeight = 52;

// The scrolling body of a page around `content`: no frame and no ground of its own, so the page
// area's colour runs from the toolbar to the bottom of the window.
QScrollArea *pageScrollArea(QWidget *page, QWidget *content);

} // namespace fennory
