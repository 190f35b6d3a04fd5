// SPDX-License-Identifier: MIT
#include "repeated_announcement.h"

#include <QHash>

namespace fennory {

// How soon after the copy Mutter offers its saved text when the program quits: 215 ms measured
// on a loaded machine.
static constexpr quint32 kSavedCopyWindowMs = 1000;

bool RepeatedAnnouncement::withinAMoment(quint32 earlierOwner, quint32 earlierTime, quint32 owner, quint32 serverTime) const
{
    return owner == earlierOwner && quint32(serverTime - earlierTime) <= m_momentMs;
}

RepeatedAnnouncement::Content RepeatedAnnouncement::contentOf(const ClipboardSnapshot &snapshot)
{
    return {snapshot.plainText ? qHash(*snapshot.plainText) : 0, snapshot.plainText ? snapshot.plainText->size() : -1,
            snapshot.htmlLength.value_or(-1)};
}

RepeatedAnnouncement::Kind RepeatedAnnouncement::classify(const ClipboardChange &change, quint32 owner, quint32 serverTime,
                                                          const Content &content)
{
    if (change.origin != ClipboardOrigin::Foreign)
        return Kind::Copy;
    const Read read{change.id, owner, serverTime, content};
    for (const Read &earlier : std::as_const(m_recent)) {
        const bool neighbours = earlier.id + 1 == read.id || read.id + 1 == earlier.id;
        // Unsigned differences: the server's clock wraps after 49.7 days.
        const quint32 after = read.serverTime - earlier.serverTime;
        const bool close = after <= m_momentMs || quint32(earlier.serverTime - read.serverTime) <= m_momentMs;
        const bool sameText = earlier.content.textHash == read.content.textHash
            && earlier.content.textLength == read.content.textLength;
        // The HTML is not compared: of Mutter's pair, the saved copy may still be read as the text alone.
        if (neighbours && close && sameText && earlier.owner == read.owner)
            return Kind::Repeat;
        const bool savedCopy = earlier.id + 1 == read.id && earlier.owner == read.owner && after <= kSavedCopyWindowMs
            && read.content.textLength >= 0 && sameText && earlier.content.htmlLength >= 0 && read.content.htmlLength < 0;
        if (savedCopy)
            return Kind::SavedCopy;
    }
    // A pair's two reads finish close together: a few are enough.
    constexpr qsizetype kKept = 4;
    if (m_recent.size() == kKept)
        m_recent.removeFirst();
    m_recent.append(read);
    return Kind::Copy;
}

} // namespace fennory
