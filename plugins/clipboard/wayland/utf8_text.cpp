// SPDX-License-Identifier: MIT
#include "utf8_text.h"

namespace fennory {

// The longest UTF-8 sequence.
static constexpr qsizetype kLongest = 4;

void Utf8Text::add(QByteArrayView piece)
{
    // The decoder keeps a sequence split between two pieces until the rest arrives.
    m_text += m_decoder.decode(piece);
    if (piece.size() >= kLongest)
        m_end = piece.last(kLongest).toByteArray();
    else
        m_end = (m_end + piece.toByteArray()).right(kLongest);
}

bool Utf8Text::endsInsideASequence() const
{
    for (qsizetype at = m_end.size() - 1; at >= 0; --at) {
        const auto byte = uchar(m_end.at(at));
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: the sequence began earlier
        const qsizetype length = byte < 0x80 ? 1 : (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : 4;
        return m_end.size() - at < length;
    }
    return false; // only continuation bytes, which the decoder finds wrong by itself
}

std::optional<QString> Utf8Text::take()
{
    if (m_decoder.hasError() || endsInsideASequence())
        return std::nullopt;
    return std::exchange(m_text, QString());
}

} // namespace fennory
