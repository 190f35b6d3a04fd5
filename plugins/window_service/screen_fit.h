// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QWidget;

namespace fennory {

// Keeps `window` inside its screen's available area (the screen less panels and docks), at
// whatever scale: its minimum and current size no larger than the area, its frame's top-left
// corner inside it, so the title bar is never off screen.
void fitToScreen(QWidget &window);

// Fits the window now and once more when the window manager has framed it: only then are the
// title bar and borders part of its frame, and a window that just fitted may overhang by them.
class ScreenFit : public QObject
{
public:
    explicit ScreenFit(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
};

} // namespace fennory
