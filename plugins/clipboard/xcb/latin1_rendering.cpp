// SPDX-License-Identifier: MIT
#include "latin1_rendering.h"

#include <algorithm>

namespace fennory {

static bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// How many continuation bytes a lead byte announces; none for a byte that cannot lead.
static int continuationsAfter(uchar lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 3;
    return 0;
}

Latin1Rendering::Latin1Rendering(QByteArray utf8)
    : m_utf8(std::move(utf8))
{
}

QByteArrayView Latin1Rendering::piece(qsizetype offset, qsizetype length)
{
    offset = std::max<qsizetype>(offset, 0);
    renderUpTo(offset + std::clamp<qsizetype>(length, 0, maximumSize()));
    if (offset >= m_rendered.size())
        return QByteArrayView();
    return QByteArrayView(m_rendered).sliced(offset, std::min(length, m_rendered.size() - offset));
}

void Latin1Rendering::renderUpTo(qsizetype end)
{
    end = std::min(end, maximumSize());
    qsizetype out = m_rendered.size();
    if (out >= end || m_utf8Rendered == m_utf8.size())
        return;
    // Room for the longest it can be, so that it is never moved as it grows; pages not yet
    // written cost no memory.
    if (m_rendered.capacity() < maximumSize())
        m_rendered.reserve(maximumSize());
    m_rendered.resize(end);
    const auto *in = reinterpret_cast<const uchar *>(m_utf8.constData());
    const qsizetype inSize = m_utf8.size();
    char *rendered = m_rendered.data();
    qsizetype at = m_utf8Rendered;
    for (; out < end && at < inSize; ++out) {
        const uchar lead = in[at++];
        const int continuations = continuationsAfter(lead);
        qsizetype taken = 0;
        while (taken < continuations && at + taken < inSize && isContinuation(in[at + taken]))
            ++taken;
        if (lead < 0x80)
            rendered[out] = char(lead);
        else if (lead <= 0xC3 && taken == 1)
            // U+0080 to U+00FF: the two bytes 110000xx 10xxxxxx.
            rendered[out] = char(((lead & 0x03) << 6) | (in[at] & 0x3F));
        else
            rendered[out] = '?';
        at += taken;
    }
    m_rendered.resize(out);
    m_utf8Rendered = at;
}

} // namespace fennory
