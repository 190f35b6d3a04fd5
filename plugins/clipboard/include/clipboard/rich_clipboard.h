// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/clipboard_watcher.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace fennory {

// One format a copy offers besides its text (HTML, rich text, an image, an application's own
// type), as its owner served it: kept so that a cleaned copy can be put back as it was.
struct ClipboardFormat
{
    QByteArray type; // the MIME type, or the X11 target's name
    QByteArray data;
    // The type X11 owners give the value: usually the target itself, ATOM or INTEGER for
    // some. Empty elsewhere.
    QByteArray x11Type;

    bool operator==(const ClipboardFormat &) const = default;
};

// What the clipboard holds, as far as the cleaner cares. Absent is not empty: an image-only
// clipboard has no plain text, while a copied empty string has an empty one. Of the HTML only
// its length (in UTF-16 units) is ever used, so a large HTML copy is counted, not held.
struct ClipboardSnapshot
{
    std::optional<QString> plainText;
    std::optional<qsizetype> htmlLength;
    // The clipboard offers its text and nothing else (no HTML, image or other format): writing
    // that text back, already trimmed, would change nothing. False where a backend cannot tell.
    bool textOnly = false;
    // The other formats the copy offered, HTML among them, read alongside its text within the
    // caps of kept_formats.h; the text types themselves and secret markers never. Empty where
    // the copy offers none or its owner could not hand them over.
    QList<ClipboardFormat> formats;
};

class RichClipboard
{
public:
    virtual ~RichClipboard() = default;

    // The content of the ownership `change` reports, or nothing when the clipboard has changed
    // hands since: that report is superseded, and the newer change has a report of its own.
    virtual QCoro::Task<std::optional<ClipboardSnapshot>> read(ClipboardChange change) = 0;

    // Replaces the whole clipboard with one plain-text item, provided the clipboard still holds
    // the ownership of the report `replacing` names: a copy made after the decision to write
    // stays, and the write is given up. True when the write took effect: the clipboard holds
    // the text, as far as the platform can tell.
    virtual QCoro::Task<bool> writePlainText(QString text, quint64 replacing) = 0;

    // Replaces the whole clipboard with `text` under every text type and `formats` as they
    // were read, a cleaned copy put back, provided the clipboard still holds the ownership of
    // the report `replacing` names, as writePlainText does. True when the write took effect.
    virtual QCoro::Task<bool> restore(QString text, QList<ClipboardFormat> formats, quint64 replacing) = 0;
};

} // namespace fennory
