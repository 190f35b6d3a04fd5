// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace fennory {

// One line of the sidebar, drawn on a rounded wash of the accent colour when selected.
class SidebarItem : public QAbstractButton
{
    Q_OBJECT
public:
    SidebarItem(const QString &label, QWidget *parent);

Q_SIGNALS:
    // An arrow key asks for the page above (-1) or below (+1).
    void stepRequested(int step);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// The sidebar's pages, one item each, of which one is selected. Tab reaches the selected item
// alone; the arrow keys choose the page above or below it, as in a tab bar.
class SidebarPageList : public QWidget
{
    Q_OBJECT
public:
    SidebarPageList(const QStringList &labels, QWidget *parent = nullptr);

    // Marks the page at `index` selected; the keyboard focus follows it within the list.
    void select(int index);
    QList<SidebarItem *> items() const { return m_items; }

Q_SIGNALS:
    // The user chose the page at `index`, with the pointer or the keyboard.
    void chosen(int index);

private:
    QList<SidebarItem *> m_items;
};

} // namespace fennory
