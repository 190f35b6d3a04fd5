// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;
class QLabel;

namespace fennory {

// A list of application names the user edits: "Add" offers the applications that copied
// lately, "Remove" takes the selected name out. Each edit is reported whole, as the new list.
class NameListEditor : public QWidget
{
    Q_OBJECT
public:
    explicit NameListEditor(QWidget *parent = nullptr);

    void setNames(const QStringList &names);
    QStringList names() const;
    // The name and description screen readers give the list.
    void setListName(const QString &name, const QString &description);
    // A line under the list, for what the desktop does not tell; empty hides it.
    void setNote(const QString &note);
    // The names "Add" offers, the list's own left out.
    QStringList offered() const;

public Q_SLOTS:
    void add(const QString &name);
    void removeSelected();

Q_SIGNALS:
    void edited(const QStringList &names);

private:
    void fillAddMenu();

    QListWidget *m_list;
    QPushButton *m_add;
    QPushButton *m_remove;
    QLabel *m_note;
};

} // namespace fennory
