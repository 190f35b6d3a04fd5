// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/clipboard_watcher.h"
#include "clipboard/rich_clipboard.h"

#include <QList>

namespace fennory {

// Tells when one copy was announced twice. Mutter does so when a focused Wayland application
// copies again and drops its previous offer first: it offers its saved copy of the old text,
// then the new source, through the same window and a moment apart, and through Xwayland both
// read as the new content. Told by the X server's own clock (each ownership's selection time),
// never by when we got round to a report: a busy event loop handles a person's copies 100 ms
// apart in the same moment. Neighbouring ownerships of one window with the same text at most
// 25 ms apart are one copy.
//
// Mutter also keeps the text of each copy, and when the program that copied quits it offers
// that saved text through the same owner window: the same text, a moment later, without the
// HTML the program had offered. That is no copy either; a program copying again offers what it
// offered before. Content is compared by hash and length, so that no copy of a large text is
// kept.
class RepeatedAnnouncement
{
public:
    // `momentMs`: the widest gap, in server milliseconds, between two ownerships of one window
    // that make one copy.
    explicit RepeatedAnnouncement(quint32 momentMs)
        : m_momentMs(momentMs)
    {
    }

    enum class Kind { Copy, Repeat, SavedCopy };

    // What is compared of a read's content: the hash is taken once per read, and kept.
    struct Content
    {
        size_t textHash = 0;
        qsizetype textLength = -1; // -1: no text
        qsizetype htmlLength = -1; // -1: no HTML
    };
    static Content contentOf(const ClipboardSnapshot &snapshot);

    // What the foreign report `change` is, about an ownership by `owner` that began at server
    // time `serverTime` (milliseconds, wrapping at 32 bits) and read as `content`: a copy, the
    // repeat of a neighbouring report (either of the two may be read first; the one read second
    // is the repeat), or Mutter's saved copy of the report before.
    Kind classify(const ClipboardChange &change, quint32 owner, quint32 serverTime, const Content &content);
    // Whether an ownership by `owner` at server time `serverTime` follows the one before it, by
    // `earlierOwner` at `earlierTime`, within a moment: one window replacing its own copy at
    // once, or announcing one copy twice. Told before either is read.
    bool withinAMoment(quint32 earlierOwner, quint32 earlierTime, quint32 owner, quint32 serverTime) const;

private:
    struct Read
    {
        quint64 id = 0;
        quint32 owner = 0;
        quint32 serverTime = 0;
        Content content;
    };

    quint32 m_momentMs;
    QList<Read> m_recent; // the last few reads, any order
};

} // namespace fennory
