// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QStringDecoder>

namespace fennory {

// The length in UTF-16 units of clipboard HTML as it would be decoded: UTF-16 when it starts
// with a byte-order mark or looks like UTF-16 (browsers offer both), UTF-8 otherwise. Counted
// piece by piece as the HTML arrives, so a large copy is never held, decoded or not.
class HtmlLengthCounter
{
public:
    void add(QByteArrayView piece);
    qsizetype length();

private:
    void decode(QByteArrayView bytes);

    QByteArray m_start; // the first bytes, until the encoding is known
    std::optional<QStringDecoder> m_decoder;
    qsizetype m_length = 0;
};

qsizetype htmlLength(const QByteArray &html);

} // namespace fennory
