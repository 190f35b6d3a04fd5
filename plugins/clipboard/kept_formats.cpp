// SPDX-License-Identifier: MIT
#include "kept_formats.h"

#include "core/debug_log.h"
#include "text_only.h"

namespace fennory {

// Chooses which formats of a copy to keep and gathers their bytes under a count limit and a byte
// limit. The constructor fixes the list of types; the slot at the same index collects a type's
// pieces through add, complete closes it, and take hands over the closed slots. The byte limit is
// applied twice: add restrains the formats other than HTML while data arrives, and take counts
// again with the HTML included.
bool isKeptFormat(QByteArrayView type)
{
    // Under X11, DELETE, INSERT_SELECTION and INSERT_PROPERTY make the owner act instead of
    // handing over content, so they must not be requested like a format.
    static const QList<QByteArray> transfer{"DELETE", "INCR", "INSERT_PROPERTY", "INSERT_SELECTION", "LENGTH"};
    if (type.isEmpty() || type.startsWith("text/plain") || textOnlyTypes().contains(type) || transfer.contains(type))
        return false;
    return type != kPasswordManagerHint && type != kConcealedType;
}

KeptFormats::KeptFormats(const QList<QByteArray> &offered, bool withText, const QByteArray &htmlType)
    : m_htmlType(htmlType)
{
    // First in the list, so that the count limit cannot push it out and take counts its bytes
    // before the others.
    if (offered.contains(htmlType))
        m_types.append(htmlType);
    for (const QByteArray &type : withText ? offered : QList<QByteArray>()) {
        if (!isKeptFormat(type) || m_types.contains(type))
            continue;
        if (m_types.size() < kKeptFormatsMost)
            m_types.append(type);
        else
            m_leftOut.append(type);
    }
    m_slots.resize(m_types.size());
}

void KeptFormats::leaveOut(Slot &slot)
{
    // The overflowing piece is already in both sizes: with 40 MiB held elsewhere, a format growing
    // from 20 to 25 MiB is dropped and the total returns to 40.
    m_otherBytes -= slot.data.size();
    slot.data = QByteArray();
    slot.leftOut = true;
}

bool KeptFormats::add(qsizetype index, QByteArrayView piece)
{
    Slot &slot = m_slots[index];
    if (slot.leftOut)
        return false;
    slot.data.append(piece);
    if (isHtml(index)) {
        m_htmlLength.add(piece);
        return true;
    }
    m_otherBytes += piece.size();
    if (m_otherBytes <= kKeptBytesMost)
        return true;
    leaveOut(slot);
    return false;
}

void KeptFormats::complete(qsizetype index, QByteArray x11Type)
{
    Slot &slot = m_slots[index];
    if (slot.leftOut)
        return;
    slot.complete = true;
    slot.x11Type = std::move(x11Type);
    slot.data.squeeze();
}

QList<ClipboardFormat> KeptFormats::take()
{
    QList<ClipboardFormat> kept;
    // Counted afresh, because m_otherBytes leaves out the HTML: after 50 MiB of it, a 20 MiB image
    // that add accepted is dropped, as 70 exceeds 64.
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < m_types.size(); ++i) {
        Slot &slot = m_slots[i];
        const bool html = m_types.at(i) == m_htmlType;
        // HTML stays whatever its size; the others fit in what it leaves.
        if (slot.complete && !slot.leftOut && (html || bytes + slot.data.size() <= kKeptBytesMost)) {
            bytes += slot.data.size();
            kept.append({m_types.at(i), std::exchange(slot.data, QByteArray()), std::move(slot.x11Type)});
        } else {
            m_leftOut.append(m_types.at(i));
        }
    }
    if (!m_leftOut.isEmpty()) {
        // A copy may offer a thousand types: the line names a few.
        constexpr qsizetype kNamed = 8;
        const qsizetype unnamed = m_leftOut.size() - std::min(m_leftOut.size(), kNamed);
        qCInfo(lcPlatform).noquote() << "kept" << kept.size() << "formats of the copy to put back; left out"
                                     << m_leftOut.size() << "beyond the caps or not handed over:"
                                     << m_leftOut.first(std::min(m_leftOut.size(), kNamed)).join(' ')
                                         + (unnamed > 0 ? QStringLiteral(" and %1 more").arg(unnamed).toUtf8() : QByteArray());
    }
    m_leftOut.clear();
    m_otherBytes = 0;
    return kept;
}

} // namespace fennory
