// SPDX-License-Identifier: MIT
#include "screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace fennory {

// The frame's borders and title bar; none until the window manager has framed the window.
static QSize decorations(const QWidget &window)
{
    return window.frameGeometry().size() - window.geometry().size();
}

void fitToScreen(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize room = (area.size() - decorations(window)).expandedTo(QSize(1, 1));
    window.setMinimumSize(window.minimumSize().boundedTo(room));
    window.resize(window.size().boundedTo(room));
    // The frame's top-left inside the area first, so that a frame larger than the area keeps
    // its title bar on screen.
    const QRect frame = window.frameGeometry();
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    if (QPoint(x, y) != frame.topLeft())
        window.move(x, y);
}

ScreenFit::ScreenFit(QWidget &window)
    : QObject(&window)
    , m_window(window)
{
    fitToScreen(window);
    window.installEventFilter(this);
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (watched == &m_window && placed && !decorations(m_window).isNull()) {
        m_window.removeEventFilter(this);
        fitToScreen(m_window);
        deleteLater();
    }
    return false;
}

} // namespace fennory
