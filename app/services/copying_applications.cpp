// SPDX-License-Identifier: MIT
#include "services/copying_applications.h"

namespace fennory {

CopyingApplications &CopyingApplications::instance()
{
    static CopyingApplications applications;
    return applications;
}

void CopyingApplications::note(const QString &application)
{
    if (application.isEmpty() || (!m_recent.isEmpty() && m_recent.constFirst() == application))
        return;
    m_recent.removeAll(application);
    m_recent.prepend(application);
    if (m_recent.size() > kKept)
        m_recent.resize(kKept);
    Q_EMIT changed();
}

} // namespace fennory
