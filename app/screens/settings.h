// SPDX-License-Identifier: MIT
#pragma once

#include "controllers/provider_container.h"
#include "services/settings_table.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <vector>

class QAction;
class QVBoxLayout;

namespace fennory {

// The page on which the user changes the settings, one row for each setting of the settings
// table that has a label. It keeps no values: every build reads them afresh, and every change
// writes at once, starts its effect and builds the page again. A change of the system
// appearance builds it again too.
class SettingsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsScreen(ProviderContainer &container = sharedState(), QWidget *parent = nullptr);

    // Reads every setting again; each control stays hidden until its value has arrived.
    void build();

Q_SIGNALS:
    void toggleSidebarRequested();

protected:
    // New colours redraw the drawn icon.
    void changeEvent(QEvent *event) override;

private:
    struct Row
    {
        const SettingDefinition *setting;
        QWidget *control;
    };

    void addRow(QVBoxLayout *rows, const SettingDefinition &setting, QWidget *control);
    QWidget *makeControl(const SettingDefinition &setting);
    void change(const SettingDefinition &setting, QVariant value);

    static QCoro::Task<> showValue(QPointer<SettingsScreen> self, quint64 build, Row row);

    QAction *m_toggleSidebar = nullptr;
    std::vector<Row> m_rows;
    // The control that had the keyboard focus when the page was built again.
    QPointer<QWidget> m_refocus;
    quint64 m_build = 0;
};

} // namespace fennory
