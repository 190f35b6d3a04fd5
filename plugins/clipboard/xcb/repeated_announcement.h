// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/clipboard_watcher.h"
#include "clipboard/rich_clipboard.h"

#include <QList>

namespace fennory {

// Tells when one copy was announced twice. Mutter does so when a focused Wayland application
// copies again and drops its previous offer first: it offers its saved copy of the old text,
// then the new source, well under a millisecond apart, and through Xwayland both read as the
// new content. Told by the X server's own clock (each ownership's selection time), never by
// when we got round to a report: a busy event loop handles a person's copies 100 ms apart in the
// same moment. Neighbouring ownerships with equal content at most 1 ms apart are one copy; a
// program copying twice (a macro key) is a few milliseconds apart at the least. Content is
// compared by hash and length, so that no copy of a large text is kept.
class RepeatedAnnouncement
{
public:
    // Whether the foreign report `change`, about an ownership that began at server time
    // `serverTime` (milliseconds, wrapping at 32 bits) and read as `content`, repeats a
    // neighbouring report's content. Either of the two may be read first; the one read second
    // is the repeat.
    bool repeats(const ClipboardChange &change, quint32 serverTime, const ClipboardSnapshot &content);

private:
    struct Read
    {
        quint64 id = 0;
        quint32 serverTime = 0;
        size_t textHash = 0;
        qsizetype textLength = -1; // -1: no text
        qsizetype htmlLength = -1; // -1: no HTML
    };

    QList<Read> m_recent; // the last few reads, any order
};

} // namespace fennory
