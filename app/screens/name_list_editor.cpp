// SPDX-License-Identifier: MIT
#include "screens/name_list_editor.h"

#include "services/application_entries.h"
#include "services/copying_applications.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace fennory {

NameListEditor::NameListEditor(QWidget *parent)
    : QWidget(parent)
    , m_list(new QListWidget)
    , m_add(new QPushButton(tr("Add")))
    , m_remove(new QPushButton(tr("Remove")))
    , m_note(new QLabel)
{
    m_list->setObjectName(QStringLiteral("names"));
    m_list->setMaximumHeight(96);
    m_add->setObjectName(QStringLiteral("add"));
    m_remove->setObjectName(QStringLiteral("remove"));
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    m_note->setForegroundRole(QPalette::PlaceholderText);
    m_note->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    layout->addLayout(buttons);
    layout->addWidget(m_note);

    // Filled each time it opens: the applications that copied change all along.
    auto *menu = new QMenu(m_add);
    m_add->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, &NameListEditor::fillAddMenu);
    connect(m_remove, &QPushButton::clicked, this, &NameListEditor::removeSelected);
    connect(m_list, &QListWidget::itemSelectionChanged, this,
            [this] { m_remove->setEnabled(!m_list->selectedItems().isEmpty()); });
    m_remove->setEnabled(false);
    // The focus the editor is given, by its row's label among others, goes to the list.
    setFocusProxy(m_list);
}

void NameListEditor::setListName(const QString &name, const QString &description)
{
    m_list->setAccessibleName(name);
    m_list->setAccessibleDescription(description);
}

namespace {
// The id is what is stored; the entry's name and icon are what the user recognises.
constexpr int idRole = Qt::UserRole;

// An application's line in the list: its name, and its id underneath where they differ.
QListWidgetItem *listItem(const QString &id)
{
    const ApplicationEntry entry = applicationEntry(id);
    auto *item = new QListWidgetItem(entry.icon, entry.name == id ? id : entry.name + QLatin1Char('\n') + id);
    item->setData(idRole, id);
    return item;
}
} // namespace

void NameListEditor::setNames(const QStringList &names)
{
    m_list->clear();
    for (const QString &name : names)
        m_list->addItem(listItem(name));
}

QStringList NameListEditor::names() const
{
    QStringList result;
    for (int row = 0; row < m_list->count(); ++row)
        result.append(m_list->item(row)->data(idRole).toString());
    return result;
}

void NameListEditor::setNote(const QString &note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

QStringList NameListEditor::offered() const
{
    QStringList result = CopyingApplications::instance().recent();
    const QStringList listed = names();
    result.removeIf([&listed](const QString &name) { return listed.contains(name); });
    return result;
}

void NameListEditor::fillAddMenu()
{
    QMenu *menu = m_add->menu();
    menu->clear();
    const QStringList names = offered();
    if (names.isEmpty())
        menu->addAction(tr("No application has copied yet"))->setEnabled(false);
    for (const QString &name : names) {
        const ApplicationEntry entry = applicationEntry(name);
        // A menu entry is one line: the id follows the name.
        const QString text = entry.name == name ? name : tr("%1 (%2)").arg(entry.name, name);
        connect(menu->addAction(entry.icon, text), &QAction::triggered, this, [this, name] { add(name); });
    }
}

void NameListEditor::add(const QString &name)
{
    if (name.isEmpty() || names().contains(name))
        return;
    m_list->addItem(listItem(name));
    Q_EMIT edited(names());
}

void NameListEditor::removeSelected()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    for (QListWidgetItem *item : selected)
        delete item;
    Q_EMIT edited(names());
}

} // namespace fennory
