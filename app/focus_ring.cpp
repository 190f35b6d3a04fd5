// SPDX-License-Identifier: MIT
#include "focus_ring.h"

#include "control_style.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace fennory {

// Lays a transparent widget over the whole parent and paints a rounded ring around the focused
// control. A focus change calls follow, which picks the target and puts event filters on it and
// its ancestors below the parent. Filtered events queue place, which recomputes the ring and the
// part of it in view, and paintEvent draws from those two rectangles.
FocusRing::FocusRing(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("focusRing"));
    // The overlay covers every control, so clicks have to pass through it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // This filter stays when follow changes targets: the parent's resizing changes the overlay's
    // size, and a child added later would otherwise stack above the ring.
    parent->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
    // The signal reports only later changes; this picks up a control that already has the focus.
    follow(QApplication::focusWidget());
}

void FocusRing::follow(QWidget *focused)
{
    // A watched widget may have been destroyed since, which leaves its pointer null.
    for (const QPointer<QWidget> &widget : std::as_const(m_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
    m_target = nullptr;
    QWidget *area = parentWidget();
    if (focused && focused != this && area->isAncestorOf(focused)) {
        m_target = focused;
        // Stops short of the parent, whose own filter must not be listed here, or the next call
        // would remove it.
        for (QWidget *widget = focused; widget && widget != area; widget = widget->parentWidget()) {
            widget->installEventFilter(this);
            m_watched.append(widget);
        }
    }
    place();
}

void FocusRing::place()
{
    const QRect before = m_shown;
    QWidget *area = parentWidget();
    setGeometry(area->rect());
    m_ring = QRect();
    m_shown = QRect();
    if (m_target && m_target->isVisible()) {
        const int outset = thickness + gap;
        const QRect control(m_target->mapTo(area, QPoint(0, 0)), m_target->size());
        // Where the control is shown, its scroll area's edges cutting it.
        const QRect visible = m_target->visibleRegion().boundingRect().translated(control.topLeft());
        if (!visible.isEmpty()) {
            // With an outset of 4, a 100 by 30 control at (20, 10) gets a 108 by 38 ring at (16,
            // 6).
            m_ring = control.adjusted(-outset, -outset, outset, outset);
            m_shown = visible.adjusted(-outset, -outset, outset, outset) & rect();
        }
    }
    raise();
    setVisible(!m_shown.isEmpty());
    // Covers the old place too, so that the ring drawn there is erased.
    update(before.united(m_shown));
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ChildAdded:
        // After the event, once the layouts it starts have moved the control.
        QMetaObject::invokeMethod(this, &FocusRing::place, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent *)
{
    if (m_shown.isEmpty())
        return;
    QPainter painter(this);
    painter.setClipRect(m_shown);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(focusRingColour(palette()), thickness);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path; moving the path in by 1 keeps the 2-pixel stroke inside m_ring
    // and leaves the gap next to the control free.
    const qreal inset = thickness / 2.0;
    painter.drawRoundedRect(QRectF(m_ring).adjusted(inset, inset, -inset, -inset), 4, 4);
}

} // namespace fennory
