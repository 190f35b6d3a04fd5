// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QStringList>

namespace fennory {

// The applications that copied lately, newest first, as the clipboard backend named them: what
// the Settings page offers to leave alone. Held for the run only.
class CopyingApplications : public QObject
{
    Q_OBJECT
public:
    static CopyingApplications &instance();

    // How many names are kept.
    static constexpr qsizetype kKept = 10;

    void note(const QString &application);
    QStringList recent() const { return m_recent; }

Q_SIGNALS:
    void changed();

private:
    QStringList m_recent;
};

} // namespace fennory
