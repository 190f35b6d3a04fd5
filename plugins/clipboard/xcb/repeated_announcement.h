// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/clipboard_watcher.h"
#include "clipboard/rich_clipboard.h"

#include <QList>

#include <chrono>

namespace fennory {

// Tells when one copy was announced twice. Mutter does so when a focused Wayland application
// copies again and drops its previous offer first: it offers its saved copy of the old text,
// then the new source, well under a millisecond apart, and through Xwayland both read as the
// new content. A person's double copy is at least ~30 ms apart, even with the key held down, so
// neighbouring reports with equal content within `window` are one copy. Content is compared by
// hash and length, so that no copy of a large text is kept.
class RepeatedAnnouncement
{
public:
    explicit RepeatedAnnouncement(std::chrono::microseconds window = std::chrono::milliseconds(20))
        : m_window(window)
    {
    }

    // Whether the foreign report `change`, read as `content`, repeats a neighbouring report's
    // content within the window. Either of the two may be read first; the one read second is
    // the repeat.
    bool repeats(const ClipboardChange &change, const ClipboardSnapshot &content);

private:
    struct Read
    {
        quint64 id = 0;
        qint64 reportedAt = 0;
        size_t textHash = 0;
        qsizetype textLength = -1; // -1: no text
        qsizetype htmlLength = -1; // -1: no HTML
    };

    std::chrono::microseconds m_window;
    QList<Read> m_recent; // the last few reads, any order
};

} // namespace fennory
