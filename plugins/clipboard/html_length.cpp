// SPDX-License-Identifier: MIT
#include "html_length.h"

namespace fennory {

static QStringConverter::Encoding encodingOf(QByteArrayView start)
{
    if (start.size() > 1) {
        const auto first = static_cast<quint8>(start[0]);
        const auto second = static_cast<quint8>(start[1]);
        if ((first == 0xFF && second == 0xFE) || (first != 0 && second == 0))
            return QStringConverter::Utf16LE;
        if ((first == 0xFE && second == 0xFF) || (first == 0 && second != 0))
            return QStringConverter::Utf16BE;
    }
    return QStringConverter::Utf8;
}

void HtmlLengthCounter::decode(QByteArrayView bytes)
{
    // Decoded in slices, so that no piece becomes one large string.
    constexpr qsizetype slice = 1 << 20;
    for (qsizetype at = 0; at < bytes.size(); at += slice)
        m_length += QString(m_decoder->decode(bytes.sliced(at, qMin(slice, bytes.size() - at)))).size();
}

void HtmlLengthCounter::add(QByteArrayView piece)
{
    if (m_decoder) {
        decode(piece);
        return;
    }
    m_start.append(piece);
    if (m_start.size() < 2)
        return;
    m_decoder.emplace(encodingOf(m_start));
    decode(std::exchange(m_start, QByteArray()));
}

qsizetype HtmlLengthCounter::length()
{
    if (!m_decoder) {
        m_decoder.emplace(encodingOf(m_start));
        decode(std::exchange(m_start, QByteArray()));
    }
    return m_length;
}

qsizetype htmlLength(const QByteArray &html)
{
    HtmlLengthCounter counter;
    counter.add(html);
    return counter.length();
}

} // namespace fennory
