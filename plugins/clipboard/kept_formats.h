// SPDX-License-Identifier: MIT
#pragma once

#include "clipboard/rich_clipboard.h"
#include "content_policy.h"
#include "html_length.h"

#include <QByteArray>
#include <QList>

#include <functional>

namespace fennory {

// What of a copy is kept beside its text so that a cleaning can be undone: at most this many
// formats and this many bytes in all. Beyond them HTML is still kept, the rest left out.
inline constexpr qsizetype kKeptFormatsMost = 64;
inline constexpr qsizetype kKeptBytesMost = qsizetype(64) << 20;

// Whether a format offered under `type` is kept: not one of the text types (the text is kept as
// text and served under all of them again), not a target about the transfer itself (TARGETS,
// MULTIPLE, ...), not a secret marker.
bool isKeptFormat(QByteArrayView type);

// Collects the kept formats of one copy as they arrive, possibly all at once and piece by piece.
// A format whose piece no longer fits is dropped at once (of formats arriving side by side, the
// one that overflows), so a copy offering large images costs at most the cap while it is read.
class KeptFormats
{
public:
    // Chooses among `offered`, in their order, HTML (offered as `htmlType`) first: at most
    // kKeptFormatsMost. A copy without text is never cleaned, so of it only the HTML is read,
    // whose length the log gives.
    KeptFormats(const QList<QByteArray> &offered, bool withText, const QByteArray &htmlType = kHtmlType);

    // The formats to ask the owner for.
    const QList<QByteArray> &types() const { return m_types; }
    bool isHtml(qsizetype index) const { return m_types.at(index) == m_htmlType; }
    // The most bytes worth reading of types()[index]: 0, the read's own cap, for HTML, which is
    // kept whatever its size.
    qsizetype readCap(qsizetype index) const { return isHtml(index) ? 0 : kKeptBytesMost; }

    // A piece of types()[index] arrived. False when that format has been left out: the rest of
    // it is not wanted.
    bool add(qsizetype index, QByteArrayView piece);
    // Where the pieces of types()[index] go as they arrive: add(). Valid while this lives.
    std::function<void(QByteArrayView)> sink(qsizetype index)
    {
        return [this, index](QByteArrayView piece) { add(index, piece); };
    }
    // The length of the HTML, in UTF-16 units, as far as it has arrived.
    qsizetype htmlLength() { return m_htmlLength.length(); }
    // types()[index] arrived whole, served as `x11Type` (X11 only).
    void complete(qsizetype index, QByteArray x11Type = {});

    // The formats that arrived whole and fit, in the order chosen; logs what was left out.
    QList<ClipboardFormat> take();

private:
    struct Slot
    {
        QByteArray data;
        QByteArray x11Type;
        bool complete = false;
        bool leftOut = false;
    };

    void leaveOut(Slot &slot);

    QByteArray m_htmlType;
    QList<QByteArray> m_types;
    QList<Slot> m_slots;
    QList<QByteArray> m_leftOut;
    qsizetype m_otherBytes = 0; // held by formats other than HTML
    HtmlLengthCounter m_htmlLength;
};

} // namespace fennory
