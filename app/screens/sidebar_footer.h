// SPDX-License-Identifier: MIT
#pragma once

#include "controllers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace fennory {

struct AppInformation;

// The foot of the sidebar: the application's name and version, and above them the offer of a
// newer build when one is published and there is an address to download it from.
class SidebarFooter : public QWidget
{
    Q_OBJECT
public:
    explicit SidebarFooter(ProviderContainer &container, QWidget *parent = nullptr);

    // Asks for the application information again and, once it is there, checks for a newer
    // build. Until then the footer is one empty line. Answers to earlier builds are ignored.
    void build();
    // Drops the content; answers still on their way are ignored.
    void clear();

private:
    QWidget *replaceContent();
    void showInformation(const AppInformation &information);
    QWidget *updateNotice();

    static QCoro::Task<> requestInformation(QPointer<SidebarFooter> self, quint64 build);
    static QCoro::Task<> checkForUpdate(QPointer<SidebarFooter> self, quint64 build, qint64 installedBuild);
    static QCoro::Task<> downloadNow(QString address);

    ProviderContainer &m_container;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_noticeArea;
    quint64 m_build = 0;
};

} // namespace fennory
