// SPDX-License-Identifier: MIT
#include "repeated_announcement.h"

#include <QHash>

namespace fennory {

// The widest gap, in server milliseconds, between the two announcements of one copy.
static constexpr quint32 kRepeatWindowMs = 1;

bool RepeatedAnnouncement::repeats(const ClipboardChange &change, quint32 serverTime, const ClipboardSnapshot &content)
{
    if (change.origin != ClipboardOrigin::Foreign)
        return false;
    const Read read{change.id, serverTime, content.plainText ? qHash(*content.plainText) : 0,
                    content.plainText ? content.plainText->size() : -1, content.htmlLength.value_or(-1)};
    for (const Read &earlier : std::as_const(m_recent)) {
        const bool neighbours = earlier.id + 1 == read.id || read.id + 1 == earlier.id;
        // Unsigned differences both ways: the server's clock wraps after 49.7 days.
        const bool close = quint32(earlier.serverTime - read.serverTime) <= kRepeatWindowMs
            || quint32(read.serverTime - earlier.serverTime) <= kRepeatWindowMs;
        const bool same = earlier.textHash == read.textHash && earlier.textLength == read.textLength
            && earlier.htmlLength == read.htmlLength;
        if (neighbours && close && same)
            return true;
    }
    // A pair's two reads finish close together: a few are enough.
    constexpr qsizetype kKept = 4;
    if (m_recent.size() == kKept)
        m_recent.removeFirst();
    m_recent.append(read);
    return false;
}

} // namespace fennory
