// SPDX-License-Identifier: MIT
#pragma once

#include "controllers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QVBoxLayout;

namespace fennory {

// The page on which the user changes the five settings. It keeps no values: every build reads
// them afresh, and every change writes at once, starts its effect and builds the page again.
// A change of the system appearance builds it again too.
class SettingsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsScreen(ProviderContainer &container = sharedState(), QWidget *parent = nullptr);

    // Reads all five settings again; each control stays hidden until its value has arrived.
    void build();

Q_SIGNALS:
    void toggleSidebarRequested();

protected:
    // New colours redraw the drawn icon.
    void changeEvent(QEvent *event) override;

private:
    enum Row { CopyTries, Notification, ShowMainWindow, ShowTrayMenu, Autostart };

    QWidget *addRow(QVBoxLayout *rows, const QString &label, const QString &description, QWidget *control);
    QCheckBox *checkBox(Row row) const { return m_checkBoxes[row - Notification]; }
    void changeCopyTries(const QString &text);
    void changeCheckBox(Row row, bool checked);

    static QCoro::Task<> showCopyTries(QPointer<SettingsScreen> self, quint64 build);
    static QCoro::Task<> showCheckBox(QPointer<SettingsScreen> self, quint64 build, Row row,
                                      QCoro::Task<bool> read, bool fallback);

    QAction *m_toggleSidebar = nullptr;
    QComboBox *m_copyTries = nullptr;
    std::array<QCheckBox *, 4> m_checkBoxes{};
    quint64 m_build = 0;
};

} // namespace fennory
