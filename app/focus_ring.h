// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace fennory {

// A ring around whichever control inside `parent` has the keyboard focus, drawn over the
// content, so that the focus shows on every control whatever the style draws for it, in both
// appearances (focusRingColour). It follows the control as it moves, scrolls or is resized, and
// is cut where the control is.
class FocusRing : public QWidget
{
    Q_OBJECT
public:
    // Ring width and its distance from the control.
    static constexpr int thickness = 2;
    static constexpr int gap = 2;

    explicit FocusRing(QWidget *parent);

    // The control the ring is around now; null when it shows none.
    QWidget *target() const { return m_target; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(QWidget *focused);
    void place();

    QPointer<QWidget> m_target;
    // The target and the widgets between it and the parent, whose moves move the target.
    QList<QPointer<QWidget>> m_watched;
    // In this widget's coordinates: the ring's outer edge, and the part of it shown.
    QRect m_ring;
    QRect m_shown;
};

} // namespace fennory
