// SPDX-License-Identifier: MIT
#include "screens/accessible_controls.h"

#include "screens/about.h"
#include "screens/sidebar_pages.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

namespace fennory {

namespace {
// A page of the sidebar: a tab, selected while its page is shown.
class AccessibleSidebarItem : public QAccessibleWidget
{
public:
    explicit AccessibleSidebarItem(SidebarItem *item)
        : QAccessibleWidget(item, QAccessible::PageTab)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return item()->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = item()->isChecked();
        return state;
    }

    QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }

    void doAction(const QString &action) override
    {
        if (action == pressAction())
            item()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    SidebarItem *item() const { return static_cast<SidebarItem *>(widget()); }
};

// A popup button named as its row says, its entry shown as its value.
class AccessiblePopupButton : public QAccessibleWidget
{
public:
    explicit AccessiblePopupButton(QComboBox *popup)
        : QAccessibleWidget(popup, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value || (kind == QAccessible::Name && widget()->accessibleName().isEmpty()))
            return popup()->currentText();
        return QAccessibleWidget::text(kind);
    }

    // The list of entries, as Qt's own combo box offers it.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(popup()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == popup()->view() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = popup()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList(QAccessibleActionInterface::showMenuAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == QAccessibleActionInterface::showMenuAction())
            popup()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox *popup() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *windowControls(const QString &, QObject *object)
{
    if (auto *item = qobject_cast<SidebarItem *>(object))
        return new AccessibleSidebarItem(item);
    if (auto *list = qobject_cast<SidebarPageList *>(object))
        return new QAccessibleWidget(list, QAccessible::PageTabList);
    if (auto *popup = qobject_cast<QComboBox *>(object); popup && !popup->isEditable())
        return new AccessiblePopupButton(popup);
    if (auto *paragraph = qobject_cast<DescriptionParagraph *>(object))
        return new QAccessibleWidget(paragraph, QAccessible::StaticText);
    return nullptr;
}
} // namespace

void useAccessibleControls()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(windowControls);
}

} // namespace fennory
