// SPDX-License-Identifier: MIT
#include "screens/sidebar_pages.h"

#include "theme.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace fennory {

namespace {
constexpr int itemHeight = 32;
} // namespace

SidebarItem::SidebarItem(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(label);
    setCheckable(true);
    setFixedHeight(itemHeight);
    setAttribute(Qt::WA_Hover);
}

void SidebarItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The selected item on the accent at 30 %, the one under the pointer on a fainter wash.
    if (isChecked() || underMouse()) {
        QColor wash = QColor::fromRgba(AppTheme::accentColor);
        wash.setAlphaF(isChecked() ? 0.3 : 0.12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        painter.drawRoundedRect(QRectF(rect()), 5, 5);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(rect().adjusted(10, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void SidebarItem::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        Q_EMIT stepRequested(-1);
        return;
    case Qt::Key_Down:
    case Qt::Key_Right:
        Q_EMIT stepRequested(1);
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

SidebarPageList::SidebarPageList(const QStringList &labels, QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(tr("Pages"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (int index = 0; index < labels.size(); ++index) {
        auto *item = new SidebarItem(labels[index], this);
        connect(item, &QAbstractButton::clicked, this, [this, index] {
            // A click on the selected item leaves it selected.
            m_items[index]->setChecked(true);
            Q_EMIT chosen(index);
        });
        connect(item, &SidebarItem::stepRequested, this, [this, index](int step) {
            const int next = index + step;
            if (next >= 0 && next < m_items.size())
                Q_EMIT chosen(next);
        });
        column->addWidget(item);
        m_items.append(item);
    }
}

void SidebarPageList::select(int index)
{
    bool hadFocus = false;
    for (int at = 0; at < m_items.size(); ++at) {
        SidebarItem *item = m_items[at];
        const bool selected = at == index;
        hadFocus = hadFocus || item->hasFocus();
        const bool changed = item->isChecked() != selected;
        item->setChecked(selected);
        // One stop for Tab, on the selected page; a click on another does not take the focus.
        item->setFocusPolicy(selected ? Qt::StrongFocus : Qt::NoFocus);
        if (changed) {
            QAccessible::State state;
            state.selected = true;
            state.checked = true;
            QAccessibleStateChangeEvent event(item, state);
            QAccessible::updateAccessibility(&event);
        }
    }
    if (hadFocus && index >= 0 && index < m_items.size())
        m_items[index]->setFocus(Qt::TabFocusReason);
}

} // namespace fennory
