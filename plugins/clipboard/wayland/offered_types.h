// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>

namespace fennory {

// The types one copy offers, taken as the compositor names them one by one, and kept within a
// bound: a program may offer thousands, and each name may be kilobytes long. The first
// `kMostKept` different types are kept, and past them only those a copy is read or judged by
// (its text, HTML and the password markers), wherever they come; a type named again is kept once.
class OfferedTypes
{
public:
    static constexpr qsizetype kMostKept = 1000;

    void add(QByteArrayView type);

    const QList<QByteArray> &kept() const { return m_kept; }
    // How many types were named, repeats included.
    qsizetype offered() const { return m_offered; }
    // How many names were left out for the bound.
    qsizetype dropped() const { return m_dropped; }

private:
    QList<QByteArray> m_kept;
    QSet<QByteArray> m_keptSet;
    qsizetype m_offered = 0;
    qsizetype m_dropped = 0;
};

} // namespace fennory
